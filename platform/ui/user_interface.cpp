#include "platform/ui/user_interface.h"

#include <cstdio>
#include <string>

#include "platform/ui/scripted_ui.h"

namespace ui {

namespace {

// The process's only user-interface state: the implementation in use and the fallback that
// answers before start-up chooses one.
struct TUiSlot {
  TUiSlot() {
    fallback.OnLog = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  }
  TScriptedUi fallback;
  IUserInterface* current = nullptr;
};

TUiSlot& Slot() {
  static TUiSlot slot;
  return slot;
}

}  // namespace

IUserInterface& Ui() {
  TUiSlot& s = Slot();
  return s.current ? *s.current : s.fallback;
}

void SetUi(IUserInterface* ui) { Slot().current = ui; }

}  // namespace ui
