#include "core/fpu.hpp"

#include "core/errors.hpp"

namespace korvalt {

namespace {

void ClearFlagsIfSet(std::uint16_t status) noexcept {
  if (status & kFpuAllFlags) ClearFpuExceptions();
}

void LoadIfDifferent(std::uint16_t current, std::uint16_t wanted) noexcept {
  if (!SameFpuControlWord(current, wanted)) LoadFpuControlWord(wanted);
}

}  // namespace

void RaiseFpuFault(std::uint16_t status) {
  const std::uint16_t fault = status & kFpuReportedFaults;
  if (fault & kFpuFlagInvalid) throw EInvalidOp("Invalid floating point operation");
  if (fault & kFpuFlagZeroDivide) throw EZeroDivide("Floating point division by zero");
  if (fault & kFpuFlagOverflow) throw EOverflow("Floating point overflow");
}

void RaisePendingFpuFault() {
  const std::uint16_t status = ReadFpuStatusWord();
  ClearFlagsIfSet(status);
  RaiseFpuFault(status);
}

ScopedFpuMode::ScopedFpuMode(std::uint16_t cw) noexcept
    : saved_(ReadFpuControlWord()), loaded_(cw) {
  ClearFpuFlags();
  LoadIfDifferent(saved_, loaded_);
}

std::uint16_t ScopedFpuMode::TakeFlags() noexcept {
  const std::uint16_t status = ReadFpuStatusWord();
  ClearFlagsIfSet(status);
  flagsTaken_ = true;
  return status & kFpuAllFlags;
}

ScopedFpuMode::~ScopedFpuMode() {
  if (!flagsTaken_) ClearFlagsIfSet(ReadFpuStatusWord());
  LoadIfDifferent(loaded_, saved_);
}

}  // namespace korvalt
