#include "core/voltages.hpp"

#include "core/extended_arithmetic.hpp"
#include "core/fpu.hpp"

namespace korvalt {

Voltages CalculateVoltages(const ParameterValues& values) {
  Voltages result;
  for (const Extended v : values) {
    if (!IsGreater(v, Extended{})) return result;
  }
  const auto at = [&values](Parameter p) { return values[IndexOf(p)]; };

  // Ed = sqrt2 * f * n * n * N * B0 * S, from the left; E0 = sqrt2 * Ed.
  Conditions met = 0;
  const auto times = [&met](Extended a, Extended b) {
    const Rounded r = Multiply(a, b);
    met = static_cast<Conditions>(met | r.conditions);
    return r.value;
  };
  Extended ed = times(kSqrt2, at(Parameter::RotationFrequency));
  ed = times(ed, at(Parameter::PoleCount));
  ed = times(ed, at(Parameter::PoleCount));
  ed = times(ed, at(Parameter::TurnsPerCoil));
  ed = times(ed, at(Parameter::PeakInduction));
  ed = times(ed, at(Parameter::PoleArea));
  const Extended e0 = times(kSqrt2, ed);
  RaiseFpuFault(met);  // overflow (or an invalid operation) is an error

  result.allPositive = true;
  result.ed = ed;
  result.e0 = e0;
  return result;
}

}  // namespace korvalt
