#pragma once
// Helpers shared by the fuzz targets: the floating-point modes a caller may
// be in when it calls a conversion, and a loud failure that libFuzzer turns
// into a crash report with the input that caused it.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/extended.hpp"
#include "core/fpu.hpp"

namespace korvalt::fuzz {

// The x87 mode the checks themselves run in (the Linux default: all masked,
// 64-bit, round to nearest).
inline constexpr std::uint16_t kHarnessControlWord = 0x037F;

// Modes a caller may hold. The conversions must give the same result under
// every one of them and hand each back unchanged. All but the last mask every
// exception, so that pending flags left by the caller cannot trap; the last is
// the classic start-up word with overflow, zero-divide and invalid unmasked,
// which traps at once if a conversion forgets to mask them.
struct CallerMode {
  std::uint16_t controlWord;
  bool dirtyFlags;  // enter the conversion with exception flags raised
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

// Loads the caller's mode and, when asked, leaves overflow, inexact and
// invalid flags pending the way earlier masked arithmetic would.
inline void EnterCallerMode(const CallerMode& mode) {
  LoadFpuControlWord(kHarnessControlWord);
  ClearFpuExceptions();
  if (mode.dirtyFlags) {
    volatile Extended big = 1e4000L;
    volatile Extended zero = 0;
    volatile Extended r = big * big;
    r = zero / zero;
    (void)r;
  }
  LoadFpuControlWord(mode.controlWord);
}

// Reads the mode a conversion left behind, returns to the harness mode, and
// fails unless the caller's word is back and every exception flag is clear.
inline void CheckCallerModeRestored(const CallerMode& mode, const char* what,
                                    std::string_view input) {
  const std::uint16_t cw = ReadFpuControlWord();
  const std::uint16_t sw = ReadFpuStatusWord();
  LoadFpuControlWord(kHarnessControlWord);
  ClearFpuExceptions();
  if (!SameFpuControlWord(cw, mode.controlWord)) {
    Fail("%s left control word %#06x, caller had %#06x (input %zu bytes)", what, cw,
         mode.controlWord, input.size());
  }
  if (sw & kFpuAllFlags) {
    Fail("%s left status flags %#06x (caller word %#06x)", what, sw & kFpuAllFlags,
         mode.controlWord);
  }
}

// The 80-bit pattern of a value: 64-bit significand and 16-bit sign/exponent.
struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t signExponent;
};
inline ExtendedBits BitsOf(Extended v) {
  ExtendedBits b{};
  static_assert(sizeof(Extended) >= 10);
  __builtin_memcpy(&b.significand, &v, 8);
  __builtin_memcpy(&b.signExponent, reinterpret_cast<const char*>(&v) + 8, 2);
  return b;
}
inline Extended FromBits(std::uint64_t significand, std::uint16_t signExponent) {
  Extended v = 0;
  __builtin_memcpy(&v, &significand, 8);
  __builtin_memcpy(reinterpret_cast<char*>(&v) + 8, &signExponent, 2);
  return v;
}
inline bool SameBits(Extended a, Extended b) {
  const ExtendedBits x = BitsOf(a), y = BitsOf(b);
  return x.significand == y.significand && x.signExponent == y.signExponent;
}

}  // namespace korvalt::fuzz
