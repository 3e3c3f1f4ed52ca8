#include "platform/ui/qt/tray_icon.h"

#include <gtest/gtest.h>

#include <QSystemTrayIcon>

#include "platform/ui/qt/qt_user_interface.h"
#include "platform/ui/qt/tests/gui_test_app.h"

namespace {

// Offscreen there is no notification area: the icon keeps what it was told and shows nothing.
TEST(TrayIcon, WithoutANotificationAreaKeepsItsStateAndShowsNothing) {
  if (QSystemTrayIcon::isSystemTrayAvailable())
    GTEST_SKIP() << "this desktop has a notification area";
  ui::qt::TTrayIcon tray;
  int chosen = 0;
  tray.SetToolTip("Monitor: 3 empresas");
  tray.SetMenu({{"Abrir", [&] { chosen = 1; }}, {"Sair", [&] { chosen = 2; }}});
  tray.SetVisible(true);
  tray.ShowBalloon("NF-e rejeitada", "539 Duplicidade", ui::mtWarning);
  EXPECT_TRUE(tray.Visible());
  EXPECT_FALSE(tray.OnScreen());
  EXPECT_EQ(tray.ToolTip(), "Monitor: 3 empresas");

  ui::qt::TQtUserInterface ui;
  ui.SetTrayIcon(&tray);
  ui.Notify("NF-e rejeitada", "-539 Duplicidade");  // falls back to the desktop or nothing
  tray.SetVisible(false);
  EXPECT_FALSE(tray.Visible());
  EXPECT_EQ(chosen, 0);
}

}  // namespace

int main(int argc, char** argv) { return qvtest::RunGuiTests(argc, argv); }
