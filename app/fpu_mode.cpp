#include "app/fpu_mode.hpp"

#include "core/fpu.hpp"

namespace korvalt {

void ResetFpuMode() noexcept {
  // fninit loads 0x037F and empties the stack; the flags it leaves clear.
  asm volatile("fninit" : : : "memory");
  LoadFpuControlWord(kProgramFpuControlWord);
  ClearFpuExceptions();
}

}  // namespace korvalt
