// SPDX-License-Identifier: MIT
#pragma once
// Helpers shared by the fuzz targets: the floating-point modes a caller may
// be in when it calls a conversion (tests/support/caller_modes.hpp), and a
// loud failure that libFuzzer turns into a crash report with the input that
// caused it.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/extended.hpp"
#include "core/extended_bits.hpp"
#include "core/fpu.hpp"
#include "core/x87.hpp"
#include "tests/core/extended_bits.hpp"
#include "tests/support/caller_modes.hpp"

namespace korvalt::fuzz {

using testing::CallerMode;
using testing::EnterCallerMode;
using testing::kCallerModeCount;
using testing::kCallerModes;
using testing::kHarnessControlWord;

[[noreturn]] inline void Fail(const char* format, ...) {
  LoadFpuControlWord(kHarnessControlWord);
  std::va_list args;
  va_start(args, format);
  std::fputs("FUZZ CHECK FAILED: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
  std::abort();
}

// Reads the mode a conversion left behind, returns to the harness mode, and
// fails unless the caller's word and exception flags are as they were
// (`entered`: the flags the caller had).
inline void CheckCallerModeRestored(const CallerMode& mode, std::uint16_t entered, const char* what,
                                    std::string_view input) {
  const testing::LeftMode left = testing::LeaveCallerMode();
  const std::uint16_t cw = left.controlWord;
  const std::uint16_t sw = left.flags;
  if (!SameFpuControlWord(cw, mode.controlWord)) {
    Fail("%s left control word %#06x, caller had %#06x (input %zu bytes)", what, cw,
         mode.controlWord, input.size());
  }
  if ((sw & kFpuAllFlags) != entered) {
    Fail("%s left status flags %#06x where the caller had %#06x (caller word %#06x)", what,
         sw & kFpuAllFlags, entered, mode.controlWord);
  }
}

}  // namespace korvalt::fuzz
