#include "platform/ui/qt/tray_icon.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSystemTrayIcon>
#include <cstdio>
#include <string>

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
  tray.ShowBalloon("NF-e rejeitada", "539 Duplicidade", ui::nkWarning, 10000000);
  EXPECT_TRUE(tray.Visible());
  EXPECT_FALSE(tray.OnScreen());
  EXPECT_EQ(tray.ToolTip(), "Monitor: 3 empresas");

  ui::qt::TQtUserInterface ui;
  ui.SetTrayIcon(&tray);
  ui.Notify("NF-e rejeitada", "-539 Duplicidade", ui::nkError, 600000);  // the desktop or nothing
  tray.SetVisible(false);
  EXPECT_FALSE(tray.Visible());
  EXPECT_EQ(chosen, 0);
}

// Without an icon on screen the notification goes to notify-send with the kind's icon and
// the duration as its expiry; a stand-in program on PATH records its arguments.
TEST(TrayIcon, NotifyWithoutAnIconHandsKindAndDurationToNotifySend) {
  if (QSystemTrayIcon::isSystemTrayAvailable())
    GTEST_SKIP() << "this desktop has a notification area";
  const qvtest::TTempDir dir;
  const std::string saida = dir.File("args");
  qvtest::WriteFile(dir.File("notify-send"),
                    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + saida +
                        ".tmp && mv " + saida + ".tmp " + saida + "\n");
  ::chmod(dir.File("notify-send").c_str(), 0755);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(dir.Path()) + ":" + path);

  ui::qt::TQtUserInterface ui;
  struct Caso {
    ui::TNotifyKind kind;
    int ms;
    const char* icone;
  };
  for (const Caso& c : {Caso{ui::nkInformation, ui::kNotifyDefaultMs, "dialog-information"},
                        Caso{ui::nkWarning, 10000000, "dialog-warning"},
                        Caso{ui::nkError, 600000, "dialog-error"}}) {
    SCOPED_TRACE(c.icone);
    std::remove(saida.c_str());
    ui.Notify("ENVIO DE NOTAS COM PROBLEMAS!", "-1 falha", c.kind, c.ms);
    ASSERT_TRUE(qvtest::SpinUntil([&] { return QFileInfo::exists(QString::fromStdString(saida)); },
                                  5000));
    EXPECT_EQ(qvtest::ReadFile(saida), std::string("-i\n") + c.icone + "\n-t\n" +
                                           std::to_string(c.ms) +
                                           "\n--\nENVIO DE NOTAS COM PROBLEMAS!\n-1 falha\n");
  }
  qputenv("PATH", path);
}

}  // namespace
