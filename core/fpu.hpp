#pragma once
// The x87 control and status words. The program owns only these: the SSE
// control register (MXCSR), which double arithmetic and so Qt use, is never
// touched.
#include <cstdint>

namespace korvalt {

// x87 control word fields.
inline constexpr std::uint16_t kFpuMaskInvalid = 0x0001;
inline constexpr std::uint16_t kFpuMaskDenormal = 0x0002;
inline constexpr std::uint16_t kFpuMaskZeroDivide = 0x0004;
inline constexpr std::uint16_t kFpuMaskOverflow = 0x0008;
inline constexpr std::uint16_t kFpuMaskUnderflow = 0x0010;
inline constexpr std::uint16_t kFpuMaskPrecision = 0x0020;
inline constexpr std::uint16_t kFpuAllMasks = 0x003F;
inline constexpr std::uint16_t kFpuReservedBit6 = 0x0040;  // reads back as 1

// x87 status word exception flags (same bit positions as the masks) and the
// stack-fault flag.
inline constexpr std::uint16_t kFpuFlagInvalid = 0x0001;
inline constexpr std::uint16_t kFpuFlagDenormal = 0x0002;
inline constexpr std::uint16_t kFpuFlagZeroDivide = 0x0004;
inline constexpr std::uint16_t kFpuFlagOverflow = 0x0008;
inline constexpr std::uint16_t kFpuFlagUnderflow = 0x0010;
inline constexpr std::uint16_t kFpuFlagPrecision = 0x0020;
inline constexpr std::uint16_t kFpuFlagStackFault = 0x0040;
inline constexpr std::uint16_t kFpuAllFlags = 0x007F;

// The classic mode word: overflow, zero-divide and invalid unmasked, 64-bit
// significand, round to nearest, affine infinity.
inline constexpr std::uint16_t kStartupFpuControlWord = 0x1332;

// The mode the program really runs in: the same precision and rounding, with
// every exception masked. Faults are found by reading the status word where
// the program's own arithmetic ends (RaisePendingFpuFault), never by trapping:
// a trap would have to become a C++ exception thrown out of a signal handler.
inline constexpr std::uint16_t kProgramFpuControlWord = kStartupFpuControlWord | kFpuAllMasks;

// The mode of the number conversions: all masked, 64-bit, round to nearest.
inline constexpr std::uint16_t kConversionFpuControlWord = 0x133F;

std::uint16_t ReadFpuControlWord() noexcept;
void LoadFpuControlWord(std::uint16_t cw) noexcept;
std::uint16_t ReadFpuStatusWord() noexcept;
void ClearFpuExceptions() noexcept;  // fnclex

// Compares two control words, ignoring the reserved bit 6 that the x87
// reports as set whatever was loaded.
constexpr bool SameFpuControlWord(std::uint16_t a, std::uint16_t b) noexcept {
  return ((a ^ b) & ~kFpuReservedBit6 & 0x1F7F) == 0;
}

// Reads the status word, clears the exception flags, and raises the error of
// the first of invalid (EInvalidOp "Invalid floating point operation"),
// zero-divide (EZeroDivide "Floating point division by zero") and overflow
// (EOverflow "Floating point overflow") that is set. Underflow, denormal and
// inexact stay silent.
void RaisePendingFpuFault();

// Switches to the conversion mode for the lifetime of the object: clears the
// exception flags, remembers the caller's control word and loads
// kConversionFpuControlWord; on destruction clears the flags again and
// restores the caller's word.
class ConversionFpuMode {
 public:
  ConversionFpuMode() noexcept;
  ~ConversionFpuMode();
  ConversionFpuMode(const ConversionFpuMode&) = delete;
  ConversionFpuMode& operator=(const ConversionFpuMode&) = delete;

 private:
  std::uint16_t saved_;
};

}  // namespace korvalt
