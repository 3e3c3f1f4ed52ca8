// The main of a module's test program (cmake/qv_test_file.cpp).
#include <gtest/gtest.h>

#include "cmake/qv_test_file.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return qvtest::RunTestFile(argc, argv);
}
