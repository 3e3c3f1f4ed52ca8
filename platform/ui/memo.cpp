#include "platform/ui/memo.h"

#include <cstddef>

namespace ui {

void TMemo::Add(const std::string& line) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t brk = line.find_first_of("\r\n", start);
    const std::string piece = line.substr(start, brk == std::string::npos ? brk : brk - start);
    lines_.Add(piece);
    if (OnAdd) OnAdd(piece);
    if (brk == std::string::npos) break;
    start = brk + (line.compare(brk, 2, "\r\n") == 0 ? 2 : 1);
  }
}

void TMemo::Clear() {
  lines_.Clear();
  if (OnClear) OnClear();
}

}  // namespace ui
