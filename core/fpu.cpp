#include "core/fpu.hpp"

#include "core/errors.hpp"

namespace korvalt {

std::uint16_t ReadFpuControlWord() noexcept {
  std::uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw) : : "memory");
  return cw;
}

void LoadFpuControlWord(std::uint16_t cw) noexcept {
  asm volatile("fldcw %0" : : "m"(cw) : "memory");
}

std::uint16_t ReadFpuStatusWord() noexcept {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=a"(sw) : : "memory");
  return sw;
}

void ClearFpuExceptions() noexcept { asm volatile("fnclex" : : : "memory"); }

void RaisePendingFpuFault() {
  const std::uint16_t sw = ReadFpuStatusWord();
  ClearFpuExceptions();
  if (sw & kFpuFlagInvalid) throw EInvalidOp("Invalid floating point operation");
  if (sw & kFpuFlagZeroDivide) throw EZeroDivide("Floating point division by zero");
  if (sw & kFpuFlagOverflow) throw EOverflow("Floating point overflow");
}

ConversionFpuMode::ConversionFpuMode() noexcept : saved_(ReadFpuControlWord()) {
  ClearFpuExceptions();
  LoadFpuControlWord(kConversionFpuControlWord);
}

ConversionFpuMode::~ConversionFpuMode() {
  ClearFpuExceptions();
  LoadFpuControlWord(saved_);
}

}  // namespace korvalt
