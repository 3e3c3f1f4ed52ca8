// TTimerDriver: runs a ui::TTimer model on the Qt event loop of the thread that creates it
// (the main thread). While it lives it owns the model's OnChange; each tick calls Fire().
// The model must outlive the driver, and the driver must not be destroyed inside a tick.
#pragma once

#include <memory>

namespace ui {
class TTimer;
}

namespace ui::qt {

class TTimerDriver {
public:
  // Arms at once when the model is enabled. An interval of 0 or less never ticks.
  explicit TTimerDriver(ui::TTimer& timer);
  // Stops ticking and clears the model's OnChange.
  ~TTimerDriver();
  TTimerDriver(const TTimerDriver&) = delete;
  TTimerDriver& operator=(const TTimerDriver&) = delete;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui::qt
