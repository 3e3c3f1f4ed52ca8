#include "platform/ui/qt/timer_driver.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/qt/tests/gui_test_app.h"
#include "platform/ui/timer.h"

namespace {

using qvtest::Spin;
using qvtest::SpinUntil;

TEST(TimerDriver, TicksFireTheModelAndFollowItsChanges) {
  ui::TTimer timer;
  int ticks = 0;
  timer.OnTimer = [&ticks] { ++ticks; };
  timer.SetInterval(20);
  auto driver = std::make_unique<ui::qt::TTimerDriver>(timer);

  Spin(100);
  EXPECT_EQ(ticks, 0) << "disabled";

  timer.SetEnabled(true);
  EXPECT_TRUE(SpinUntil([&] { return ticks >= 3; }, 3000));

  timer.SetInterval(60000);  // re-armed: the 20 ms count already running is dropped
  int before = ticks;
  Spin(150);
  EXPECT_EQ(ticks, before) << "long interval";

  timer.SetInterval(20);
  EXPECT_TRUE(SpinUntil([&] { return ticks > before; }, 3000));

  timer.SetEnabled(false);
  before = ticks;
  Spin(100);
  EXPECT_EQ(ticks, before) << "disabled again";

  timer.SetEnabled(true);
  timer.SetInterval(0);
  Spin(100);
  EXPECT_EQ(ticks, before) << "interval 0";

  timer.SetInterval(20);
  driver.reset();
  EXPECT_FALSE(timer.OnChange) << "the driver left its observer behind";
  Spin(100);
  EXPECT_EQ(ticks, before) << "after the driver was destroyed";
}

TEST(TimerDriver, AnEnabledModelTicksFromAttachment) {
  ui::TTimer timer;
  int ticks = 0;
  timer.OnTimer = [&] {
    // A handler that stops its own timer, as a cycle that must not overlap does.
    ++ticks;
    timer.SetEnabled(false);
  };
  timer.SetInterval(10);
  timer.SetEnabled(true);
  ui::qt::TTimerDriver driver(timer);
  EXPECT_TRUE(SpinUntil([&] { return ticks == 1; }, 3000));
  Spin(80);
  EXPECT_EQ(ticks, 1);
}

}  // namespace
