#include "app/fpu_mode.hpp"

#include "core/fpu.hpp"

namespace korvalt {

void ResetFpuMode() noexcept {
  ResetFpu();  // empty register stack, clear flags, control word 0x037F
  LoadFpuControlWord(kProgramFpuControlWord);
  ClearFpuExceptions();
}

}  // namespace korvalt
