#include "platform/ui/timer.h"

namespace ui {

void TTimer::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  if (OnChange) OnChange();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (OnChange) OnChange();
}

void TTimer::Fire() {
  if (enabled_ && OnTimer) OnTimer();
}

}  // namespace ui
