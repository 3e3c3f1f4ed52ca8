#include "platform/ui/qt/timer_driver.h"

#include <QTimer>

#include "platform/ui/timer.h"

namespace ui::qt {

struct TTimerDriver::Impl {
  explicit Impl(ui::TTimer& t) : model(t) {}

  // Restarts the count on every change, as the original's timer does when its interval is
  // set while it runs.
  void Rearm() {
    qtimer.stop();
    if (model.Enabled() && model.Interval() > 0) qtimer.start(model.Interval());
  }

  ui::TTimer& model;
  QTimer qtimer;
};

TTimerDriver::TTimerDriver(ui::TTimer& timer) : impl_(std::make_unique<Impl>(timer)) {
  Impl* impl = impl_.get();
  QObject::connect(&impl->qtimer, &QTimer::timeout, [impl] { impl->model.Fire(); });
  timer.OnChange = [impl] { impl->Rearm(); };
  impl->Rearm();
}

TTimerDriver::~TTimerDriver() {
  impl_->qtimer.stop();
  impl_->model.OnChange = nullptr;
}

}  // namespace ui::qt
