// SPDX-License-Identifier: MIT
#pragma once
// The x87 modes a caller may be in when it calls into the core, shared by the
// unit tests and the fuzz targets. Every conversion and CalculateVoltages must
// give the same result under each of them and hand each back unchanged, its
// exception flags as they were: the core computes without the x87.
#include <cstddef>
#include <cstdint>

#include "core/fpu.hpp"
#include "core/x87.hpp"

namespace korvalt::testing {

// The x87 mode the checks themselves run in (the Linux default: all masked,
// 64-bit, round to nearest).
inline constexpr std::uint16_t kHarnessControlWord = 0x037F;

// All but the last mask every exception, so that pending flags left by the
// caller cannot trap; the last is the classic start-up word with overflow,
// zero-divide and invalid unmasked, which traps at once if the code under
// test forgets to mask them.
struct CallerMode {
  std::uint16_t controlWord;
  bool dirtyFlags;  // enter the call with exception flags raised
};
inline constexpr CallerMode kCallerModes[] = {
    {kProgramFpuControlWord, false},
    {kProgramFpuControlWord, true},
    {0x027F, true},  // 53-bit significand
    {0x0E7F, true},  // 53-bit significand, round toward zero
    {0x047F, true},  // 64-bit, round down
    {0x007F, true},  // 24-bit significand
    {kStartupFpuControlWord, false},
};
inline constexpr std::size_t kCallerModeCount = sizeof(kCallerModes) / sizeof(kCallerModes[0]);

// Loads the caller's mode and, when asked, leaves overflow, inexact and
// invalid flags pending the way earlier masked arithmetic would. Returns the
// flags the caller then has.
inline std::uint16_t EnterCallerMode(const CallerMode& mode) {
  LoadFpuControlWord(kHarnessControlWord);
  ClearFpuExceptions();
  if (mode.dirtyFlags) {
    volatile long double big = 1e4000L;
    volatile long double zero = 0;
    volatile long double r = big * big;
    r = zero / zero;
    (void)r;
  }
  const auto flags = static_cast<std::uint16_t>(ReadFpuStatusWord() & kFpuAllFlags);
  LoadFpuControlWord(mode.controlWord);
  return flags;
}

// What a call left behind, read at once and then the harness mode restored.
struct LeftMode {
  std::uint16_t controlWord;
  std::uint16_t flags;
};
inline LeftMode LeaveCallerMode() {
  const LeftMode left{ReadFpuControlWord(),
                      static_cast<std::uint16_t>(ReadFpuStatusWord() & kFpuAllFlags)};
  LoadFpuControlWord(kHarnessControlWord);
  ClearFpuExceptions();
  return left;
}

}  // namespace korvalt::testing
