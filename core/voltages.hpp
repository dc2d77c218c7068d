#pragma once
// The generator's output voltages.
#include "core/extended.hpp"
#include "core/fpu.hpp"
#include "core/generator_parameters.hpp"

namespace korvalt {

// The extended value nearest to the square root of 2, which is what fsqrt
// gives for 2.0 in 64-bit precision: 0xB504F333F9DE6484 * 2^-63 (the next bit
// is 0, so it rounds down). A test compares it with the x87's square root.
inline constexpr Extended kSqrt2 = 0x1.6A09E667F3BCC908p+0L;

// Ed and E0 are written by CalculateVoltages as bits, never through the x87,
// and so have no initialisers of their own: an x87 store of a zero followed
// by the load of the same value stalls. Both are +0 when allPositive is false.
struct Voltages {
  bool allPositive = false;  // false: some parameter is zero or negative
  Extended ed;               // effective (RMS) value, volts
  Extended e0;               // amplitude, volts
};

// Tests the parameters, in the order of kParameters, for being greater than
// zero and, if they all are, computes Ed = sqrt2 * f * n * n * N * B0 * S and
// E0 = sqrt2 * Ed in extended precision, multiplying from the left, each
// product rounded to 64 bits. Where every parameter and every product is a
// normal value, the products are done in integer arithmetic with the same
// bits and the x87 is not touched. Otherwise they run on the x87 under the
// program's floating-point mode whatever the caller's, and the caller's
// control word comes back with the exception flags clear. An overflow of the
// products raises EOverflow ("Floating point overflow") after that; an
// underflow is silent.
Voltages CalculateVoltages(const ParameterValues& values);

// The same, for a caller whose exception flags are clear.
Voltages CalculateVoltages(const ParameterValues& values, FpuFlagsClear);

}  // namespace korvalt
