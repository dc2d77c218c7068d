// SPDX-License-Identifier: MIT
#include "core/fpu.hpp"

#include "core/errors.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include "core/x87.hpp"
#endif

namespace korvalt {

// Turns accumulated condition bits into at most one C++ exception: 0x0028 masks to 0x0008 and
// throws EOverflow, while 0x0030 masks to 0 and returns normally.
void RaiseFpuFault(std::uint16_t flags) {
  const std::uint16_t fault = flags & kFpuReportedFaults;
  if (fault & kFpuFlagInvalid) throw EInvalidOp("Invalid floating point operation");
  if (fault & kFpuFlagZeroDivide) throw EZeroDivide("Floating point division by zero");
  if (fault & kFpuFlagOverflow) throw EOverflow("Floating point overflow");
}

void ResetFpuMode() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  ResetFpu();  // empty register stack, clear flags, control word 0x037F
  // Must follow the reset, which would otherwise put 0x037F back over this word.
  LoadFpuControlWord(kProgramFpuControlWord);
  ClearFpuExceptions();
#endif
}

}  // namespace korvalt
