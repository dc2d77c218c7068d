#pragma once
// A fixture for tests that run the program's own arithmetic: the program's
// floating-point mode with clear flags and the "." separator before each
// test, and the same again after it, whatever the test changed.
#include <gtest/gtest.h>

#include "core/fpu.hpp"
#include "core/number_settings.hpp"

namespace korvalt::testing {

class ProgramModeTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

 private:
  static void Reset() {
    numberSettings.decimalSeparator = '.';
    LoadFpuControlWord(kProgramFpuControlWord);
    ClearFpuExceptions();
  }
};

}  // namespace korvalt::testing
