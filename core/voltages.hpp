// SPDX-License-Identifier: MIT
#pragma once
// The generator's output voltages.
#include "core/extended.hpp"
#include "core/generator_parameters.hpp"

namespace korvalt {

// The extended value nearest to the square root of 2, which is what the
// x87's fsqrt gives for 2.0 at 64-bit precision: 0xB504F333F9DE6484 * 2^-63
// (the next bit is 0, so it rounds down). A test compares it with fsqrt.
inline constexpr Extended kSqrt2{0xB504F333F9DE6484u, 0x3FFF};

struct Voltages {
  bool allPositive = false;  // false: some parameter is zero or negative
  Extended ed;               // effective (RMS) value, volts; +0 unless allPositive
  Extended e0;               // amplitude, volts; +0 unless allPositive
};

// Tests the parameters, in the order of kParameters, for being greater than
// zero and, if they all are, computes Ed = sqrt2 * f * n * n * N * B0 * S and
// E0 = sqrt2 * Ed in extended precision, multiplying from the left, each
// product rounded to 64 bits. An overflow of the products raises EOverflow
// ("Floating point overflow"); an underflow is silent.
Voltages CalculateVoltages(const ParameterValues& values);

}  // namespace korvalt
