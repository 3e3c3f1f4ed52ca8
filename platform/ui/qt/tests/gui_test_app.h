// The main of a module's gui test program (cmake/qv_gui_test_main.cpp): the QApplication,
// offscreen unless the environment chose another platform, with its runtime folder in a
// fresh 0700 temporary folder, then the tests of the file that --qv_test_file names. Also
// the event-loop waits the tests share. The offscreen platform's notes that it cannot do
// what a window manager does (raise, size hints) are dropped from the output.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "cmake/qv_test_file.h"
#include "tests/support/test_support.h"

namespace qvtest {

inline void FilterPlatformNotes(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

inline int RunGuiTests(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qInstallMessageHandler(FilterPlatformNotes);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const TTempDir runtime;
  ::chmod(runtime.Path().c_str(), 0700);
  qputenv("XDG_RUNTIME_DIR", runtime.Path().c_str());
  QApplication app(argc, argv);
  return RunTestFile(argc, argv);
}

// Runs the event loop for `ms` milliseconds.
inline void Spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until `done` holds or `timeoutMs` pass; returns `done()`.
inline bool SpinUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs) Spin(5);
  return done();
}

}  // namespace qvtest
