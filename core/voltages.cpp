#include "core/voltages.hpp"

#include <cmath>

#include "core/fpu.hpp"

namespace korvalt {

Voltages CalculateVoltages(Extended n, Extended S, Extended N, Extended B0, Extended f) {
  Voltages result;
  if (!(n > 0) || !(S > 0) || !(N > 0) || !(B0 > 0) || !(f > 0)) return result;

  // Flags raised before this point belong to someone else; the products'
  // own are read back afterwards. The asm statements take the operands and
  // results through memory so that the compiler cannot move the arithmetic
  // across the flag handling.
  ClearFpuExceptions();
  Extended two = 2.0L;
  asm volatile("" : "+m"(two), "+m"(n), "+m"(S), "+m"(N), "+m"(B0), "+m"(f));
  const Extended sqrt2 = std::sqrt(two);
  Extended ed = sqrt2 * f * n * n * N * B0 * S;
  asm volatile("" : "+m"(ed));  // Ed is rounded to an extended value in memory
  Extended e0 = sqrt2 * ed;
  asm volatile("" : "+m"(e0));
  RaisePendingFpuFault();

  result.allPositive = true;
  result.ed = ed;
  result.e0 = e0;
  return result;
}

}  // namespace korvalt
