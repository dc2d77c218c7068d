#pragma once
// The generator's output voltages.
#include "core/extended.hpp"

namespace korvalt {

struct Voltages {
  bool allPositive = false;  // false: some parameter is zero or negative
  Extended ed = 0;           // effective (RMS) value, volts
  Extended e0 = 0;           // amplitude, volts
};

// Tests n, S, N, B0, f (in that order) for being greater than zero and, if
// they all are, computes Ed = sqrt2 * f * n * n * N * B0 * S and E0 = sqrt2 * Ed
// in extended precision, multiplying from the left. An overflow of the
// products raises EOverflow ("Floating point overflow") before anything is
// returned; an underflow is silent.
Voltages CalculateVoltages(Extended n, Extended S, Extended N, Extended B0, Extended f);

}  // namespace korvalt
