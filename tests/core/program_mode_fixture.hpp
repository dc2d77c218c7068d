// SPDX-License-Identifier: MIT
#pragma once
// A fixture for tests that hold the program's arithmetic to the x87: the
// program's x87 mode with clear flags and the "." separator before each
// test, and the same again after it, whatever the test changed.
#include <gtest/gtest.h>

#include "core/fpu.hpp"
#include "core/x87.hpp"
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

// Reads the x87 status word, clears its flags and raises the fault found in
// it, as RaiseFpuFault does: for tests that check that the caller's own
// arithmetic still reports its faults after a call into the core.
inline void RaisePendingFpuFault() {
  const std::uint16_t status = ReadFpuStatusWord();
  ClearFpuExceptions();
  RaiseFpuFault(status);
}

}  // namespace korvalt::testing
