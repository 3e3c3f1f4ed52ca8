// Runs the tests of a module's test program that GoogleTest, already initialised, selects;
// with --qv_test_file=<stem> among the arguments, only those written in <stem>.cpp
// (cmake/qv_test_file.cpp).
#pragma once

namespace qvtest {

int RunTestFile(int argc, char** argv);

}  // namespace qvtest
