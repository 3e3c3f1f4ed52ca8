// The main of a module's gui test program: the QApplication of
// platform/ui/qt/tests/gui_test_app.h around the run of cmake/qv_test_file.cpp.
#include "platform/ui/qt/tests/gui_test_app.h"

int main(int argc, char** argv) { return qvtest::RunGuiTests(argc, argv); }
