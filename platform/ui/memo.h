// TMemo: the model of the on-screen log memo. Shared code adds and clears lines; the Qt window
// and the headless standard-output log attach to the observers. Not thread-safe: the main
// thread owns it.
#pragma once

#include <functional>
#include <string>

#include "platform/rtl/string_list.h"

namespace ui {

class TMemo {
public:
  TMemo() = default;
  TMemo(const TMemo&) = delete;
  TMemo& operator=(const TMemo&) = delete;

  // Appends a line. A text holding line breaks (CRLF, LF or CR) becomes one line per piece,
  // as in the edit control ("a\r\n" is "a" and ""); OnAdd then runs once per line, after
  // the line is in Lines().
  void Add(const std::string& line);
  // Removes every line, then runs OnClear.
  void Clear();

  const rtl::TStringList& Lines() const { return lines_; }
  int Count() const { return lines_.Count(); }

  std::function<void(const std::string&)> OnAdd;
  std::function<void()> OnClear;

private:
  rtl::TStringList lines_;
};

}  // namespace ui
