// SPDX-License-Identifier: MIT
// The shell's floating-point mode, whatever mode the C run-time's start-up
// or an earlier caller left.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/fpu.hpp"
#include "core/x87.hpp"
#include "win32/shell.hpp"

namespace korvalt::win32 {
namespace {

TEST(Shell, ResetFpuModeLoadsTheProgramsWordWithClearFlags) {
  const std::uint16_t before = ReadFpuControlWord();
  // 53-bit precision (the old C run-times' choice), 24-bit, round toward
  // zero; all masked, so that the overflow below only sets its flag.
  const std::uint16_t leftByOthers[] = {0x027F, 0x007F, 0x0F7F};
  for (std::uint16_t word : leftByOthers) {
    LoadFpuControlWord(word);
    volatile long double big = 1e4000L;
    volatile long double product = big * big;  // overflow: sets the flag, masked
    (void)product;
    ResetFpuMode();
    EXPECT_TRUE(SameFpuControlWord(ReadFpuControlWord(), kProgramFpuControlWord))
        << std::hex << word << " -> " << ReadFpuControlWord();
    EXPECT_EQ(ReadFpuStatusWord() & kFpuAllFlags, 0) << std::hex << word;
  }
  LoadFpuControlWord(before);
}

}  // namespace
}  // namespace korvalt::win32
