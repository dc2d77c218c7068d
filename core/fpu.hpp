// SPDX-License-Identifier: MIT
#pragma once
// The x87's exceptions and control words, and which exceptions the program
// reports as errors. The program's arithmetic is integer code that meets the
// same exceptions as explicit conditions, at the same bit positions
// (core/extended_arithmetic.hpp); the x87 itself is only put into its
// start-up mode on x86 processors (app/ and win32/), and the SSE control
// register (MXCSR), which double arithmetic and so Qt use, is never touched.
#include <cstdint>

#include "core/extended_arithmetic.hpp"

namespace korvalt {

// The six x87 exceptions. Each owns one bit, at the same position in both
// words: in the status word it is the exception's sticky flag, raised by any
// operation that meets it; in the control word it is the exception's mask,
// and a set mask makes the exception silent (the result is the default one:
// NaN, infinity, a denormal, the rounded value) where a clear one traps.
inline constexpr std::uint16_t kFpuFlagInvalid = 0x0001;     // 0/0, sqrt(-1), inf - inf
inline constexpr std::uint16_t kFpuFlagDenormal = 0x0002;    // a denormal operand
inline constexpr std::uint16_t kFpuFlagZeroDivide = 0x0004;  // x / 0 for finite x != 0
inline constexpr std::uint16_t kFpuFlagOverflow = 0x0008;    // a result above the range
inline constexpr std::uint16_t kFpuFlagUnderflow = 0x0010;   // a tiny, inexact result
inline constexpr std::uint16_t kFpuFlagPrecision = 0x0020;   // any rounded result
inline constexpr std::uint16_t kFpuAllMasks = 0x003F;        // all six, in the control word
// Status word only: a push onto a full or a pop from an empty register stack.
inline constexpr std::uint16_t kFpuFlagStackFault = 0x0040;
inline constexpr std::uint16_t kFpuAllFlags = kFpuAllMasks | kFpuFlagStackFault;

// The rest of the control word:
//   bit 6      reserved; the unit reports it as 1 whatever was loaded;
//   bits 8-9   precision of the significand: 00 24 bits, 10 53 bits, 11 64;
//   bits 10-11 rounding: 00 to nearest (ties to even), 01 down, 10 up,
//              11 toward zero;
//   bit 12     infinity control of the 8087 and 80287; ignored since, kept
//              only because the classic word sets it.
inline constexpr std::uint16_t kFpuPrecisionBits = 0x0300;
inline constexpr std::uint16_t kFpuPrecision64 = 0x0300;
inline constexpr std::uint16_t kFpuRoundingBits = 0x0C00;
inline constexpr std::uint16_t kFpuRoundToNearest = 0x0000;
inline constexpr std::uint16_t kFpuInfinityControl = 0x1000;

// The classic start-up word of the calculator's platform: 64-bit significand,
// round to nearest, infinity control set; invalid operation, division by zero
// and overflow unmasked (they trap), the other three masked. The program never
// loads it: a trap would have to become a C++ exception thrown out of a
// signal handler. It says which faults are errors (kFpuReportedFaults), and
// tests and fuzzers load it as a caller's mode that traps at once if a
// conversion forgets to mask.
inline constexpr std::uint16_t kStartupFpuControlWord =
    kFpuInfinityControl | kFpuPrecision64 | kFpuRoundToNearest |
    /* masked: */ kFpuFlagDenormal | kFpuFlagUnderflow | kFpuFlagPrecision;
static_assert(kStartupFpuControlWord == 0x1332);

// The faults that the start-up word unmasks: the program reports these where
// its own arithmetic meets them (RaiseFpuFault).
inline constexpr std::uint16_t kFpuReportedFaults =
    static_cast<std::uint16_t>(~kStartupFpuControlWord & kFpuAllMasks);
static_assert(kFpuReportedFaults == (kFpuFlagInvalid | kFpuFlagZeroDivide | kFpuFlagOverflow));

// The mode the program runs in on x86, loaded at start-up: the start-up
// word's precision and rounding with every exception masked, so that no
// library code can trap. The integer arithmetic is that mode's arithmetic.
inline constexpr std::uint16_t kProgramFpuControlWord = kStartupFpuControlWord | kFpuAllMasks;
static_assert(kProgramFpuControlWord == 0x133F);

// Compares two control words on the bits that mean something (0-5 and 8-12),
// ignoring the reserved bits, bit 6 among them, which reads back as 1.
constexpr bool SameFpuControlWord(std::uint16_t a, std::uint16_t b) noexcept {
  constexpr std::uint16_t kMeaningful =
      kFpuAllMasks | kFpuPrecisionBits | kFpuRoundingBits | kFpuInfinityControl;
  return ((a ^ b) & kMeaningful) == 0;
}

// Raises the error of the first of invalid (EInvalidOp "Invalid floating point
// operation"), zero-divide (EZeroDivide "Floating point division by zero") and
// overflow (EOverflow "Floating point overflow") set in `flags`: the x87
// status word's flags, or the conditions of the integer arithmetic, which
// sit at the same bit positions. Underflow, denormal and inexact stay
// silent.
void RaiseFpuFault(std::uint16_t flags);

// The floating-point mode of the whole program, set once at start-up. On x86
// it resets the x87 unit as fninit does (empty register stack, clear flags)
// and loads kProgramFpuControlWord: 64-bit significand, round to nearest,
// every exception masked, so that whatever the start-up code or a library
// left, no x87 instruction anywhere can trap. No fault is ever turned into a
// trap: a SIGFPE handler would have to throw out of a signal frame, which is
// not sound; the program's own arithmetic reports its faults as conditions
// (RaiseFpuFault). The SSE control register (MXCSR) that double arithmetic
// uses is left as the system set it. Elsewhere there is nothing to set.
void ResetFpuMode() noexcept;

}  // namespace korvalt

namespace korvalt {
static_assert(kFpuFlagInvalid == kInvalidCondition && kFpuFlagDenormal == kDenormalCondition &&
              kFpuFlagZeroDivide == kZeroDivideCondition &&
              kFpuFlagOverflow == kOverflowCondition && kFpuFlagUnderflow == kUnderflowCondition &&
              kFpuFlagPrecision == kInexactCondition);
}  // namespace korvalt
