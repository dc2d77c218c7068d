#pragma once
// The program's x87 modes and the rules for entering and leaving them. The
// instructions themselves are in core/x87.hpp. The program owns only the x87
// unit: the SSE control register (MXCSR), which double arithmetic and so Qt
// use, is never touched.
#include <cstdint>

#include "core/x87.hpp"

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

// The faults that the start-up word unmasks: the program reports these, from
// the status word, where its own arithmetic ends (RaisePendingFpuFault).
inline constexpr std::uint16_t kFpuReportedFaults =
    static_cast<std::uint16_t>(~kStartupFpuControlWord & kFpuAllMasks);
static_assert(kFpuReportedFaults == (kFpuFlagInvalid | kFpuFlagZeroDivide | kFpuFlagOverflow));

// The mode the program runs in: the start-up word's precision and rounding
// with every exception masked.
inline constexpr std::uint16_t kProgramFpuControlWord = kStartupFpuControlWord | kFpuAllMasks;
static_assert(kProgramFpuControlWord == 0x133F);

// The mode of the number conversions: every exception masked, 64-bit
// significand, round to nearest. The program word already is exactly that;
// the mask is written out so that the conversions stay silent even if the
// program word ever unmasks a fault.
inline constexpr std::uint16_t kConversionFpuControlWord = kProgramFpuControlWord | kFpuAllMasks;
static_assert(kConversionFpuControlWord == kProgramFpuControlWord);

// Compares two control words on the bits that mean something (0-5 and 8-12),
// ignoring the reserved bits, bit 6 among them, which reads back as 1.
constexpr bool SameFpuControlWord(std::uint16_t a, std::uint16_t b) noexcept {
  constexpr std::uint16_t kMeaningful =
      kFpuAllMasks | kFpuPrecisionBits | kFpuRoundingBits | kFpuInfinityControl;
  return ((a ^ b) & kMeaningful) == 0;
}

// A caller's promise that the x87 exception flags are clear. A function that
// takes it skips the status read on its fast paths, which do no x87 work,
// and leaves the flags clear, so the promise still holds when it returns. It
// is made by ClearFpuFlags and stays true as long as no other x87 arithmetic
// runs. Paths that do use the x87 clear the flags on entry all the same, so a
// broken promise can only leave someone else's flags set, never change a
// result.
struct FpuFlagsClear {
  explicit FpuFlagsClear() = default;
};

// Leaves the exception flags clear: reads the status word and clears it only
// when a flag is set (clearing costs several reads). Inline, as the first
// step of every public conversion.
inline FpuFlagsClear ClearFpuFlags() noexcept {
  if (ReadFpuStatusWord() & kFpuAllFlags) ClearFpuExceptions();
  return FpuFlagsClear{};
}

// Raises the error of the first of invalid (EInvalidOp "Invalid floating point
// operation"), zero-divide (EZeroDivide "Floating point division by zero") and
// overflow (EOverflow "Floating point overflow") set in `status`. Underflow,
// denormal and inexact stay silent.
void RaiseFpuFault(std::uint16_t status);

// Reads the status word, clears the exception flags, and raises the fault
// found in it as RaiseFpuFault does.
void RaisePendingFpuFault();

// A control word for the lifetime of the object. On entry it remembers the
// caller's word, clears the flags the caller left and loads `cw`; on leaving
// it clears the flags again and restores the caller's word, before any error
// raised behind it passes. Loading a word is skipped where it equals the word
// already loaded: a change of the precision bits costs far more than a
// comparison.
class ScopedFpuMode {
 public:
  explicit ScopedFpuMode(std::uint16_t cw) noexcept;
  ~ScopedFpuMode();
  ScopedFpuMode(const ScopedFpuMode&) = delete;
  ScopedFpuMode& operator=(const ScopedFpuMode&) = delete;

  // The exception flags raised since entry, read after the scope's last x87
  // operation; they are cleared, so the exit has nothing more to clear.
  std::uint16_t TakeFlags() noexcept;

 private:
  std::uint16_t saved_;
  std::uint16_t loaded_;
  bool flagsTaken_ = false;
};

}  // namespace korvalt
