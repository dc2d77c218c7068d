#include "core/voltages.hpp"

#include "core/extended_arithmetic.hpp"
#include "core/fpu.hpp"

namespace korvalt {

Voltages CalculateVoltages(const ParameterValues& values) {
  Voltages result;
  for (const Extended v : values) {
    if (!IsPositive(v)) return result;
  }
  const auto at = [&values](Parameter p) { return values[IndexOf(p)]; };

  // Ed = sqrt2 * f * n * n * N * B0 * S, from the left; E0 = sqrt2 * Ed.
  const Extended factors[] = {
      at(Parameter::RotationFrequency), at(Parameter::PoleCount),     at(Parameter::PoleCount),
      at(Parameter::TurnsPerCoil),      at(Parameter::PeakInduction), at(Parameter::PoleArea),
  };
  Conditions met = 0;
  Extended ed = kSqrt2;
  for (const Extended x : factors) {
    const Rounded r = Multiply(ed, x);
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
