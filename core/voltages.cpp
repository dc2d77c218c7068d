// SPDX-License-Identifier: MIT
#include "core/voltages.hpp"

#include "core/extended_arithmetic.hpp"
#include "core/fpu.hpp"

namespace korvalt {

namespace {

// The order of the factors: Ed = sqrt2 * f * n * n * N * B0 * S, from the
// left; E0 = sqrt2 * Ed.
constexpr Parameter kFactorOrder[] = {
    Parameter::RotationFrequency, Parameter::PoleCount,     Parameter::PoleCount,
    Parameter::TurnsPerCoil,      Parameter::PeakInduction, Parameter::PoleArea,
};

}  // namespace

Voltages CalculateVoltages(const ParameterValues& values) {
  Voltages result;
  for (const Extended v : values) {
    if (!IsPositive(v)) return result;
  }

  Conditions met = 0;
  Extended ed = kSqrt2;
  for (const Parameter p : kFactorOrder) {
    const Rounded r = Multiply(ed, values[IndexOf(p)]);
    ed = r.value;
    met = static_cast<Conditions>(met | r.conditions);
  }
  const Rounded e0 = Multiply(kSqrt2, ed);
  met = static_cast<Conditions>(met | e0.conditions);
  RaiseFpuFault(met);  // overflow (or an invalid operation) is an error

  result.allPositive = true;
  result.ed = ed;
  result.e0 = e0.value;
  return result;
}

}  // namespace korvalt
