// TTimer: the model of a window timer. Shared code sets Interval, Enabled and OnTimer; the
// desktop implementation drives it from the main thread's event loop (QTimer), headless runs
// from their own loop, and tests call Fire() directly. Ticks never run on another thread.
#pragma once

#include <functional>

namespace ui {

class TTimer {
public:
  TTimer() = default;
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  int Interval() const { return interval_; }  // milliseconds
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // A number the owner keeps with the timer (the original's Tag), e.g. a failure counter.
  int Tag = 0;

  // Runs on every tick while enabled.
  std::function<void()> OnTimer;
  // Runs when Interval or Enabled changes, so a driver can re-arm its own timer.
  std::function<void()> OnChange;

  // One tick: runs OnTimer when the timer is enabled and has a handler.
  void Fire();

private:
  int interval_ = 1000;
  bool enabled_ = false;
};

}  // namespace ui
