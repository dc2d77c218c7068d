#include "core/voltages.hpp"

namespace korvalt {

namespace {

// The tests and the products, inside the program's mode. Returns the
// exception flags the products raised.
std::uint16_t Compute(const ParameterValues& values, ScopedFpuMode& mode, Voltages* result) {
  // The mode switch clobbers memory and the values are read from memory, so
  // nothing below can be moved before it.
  for (const Extended v : values) {
    if (!(v > 0)) return 0;
  }
  const auto at = [&values](Parameter p) { return values[IndexOf(p)]; };
  const Extended n = at(Parameter::PoleCount);
  const Extended S = at(Parameter::PoleArea);
  const Extended N = at(Parameter::TurnsPerCoil);
  const Extended B0 = at(Parameter::PeakInduction);
  const Extended f = at(Parameter::RotationFrequency);

  Extended ed = kSqrt2 * f * n * n * N * B0 * S;
  OrderX87(ed);  // Ed is rounded to an extended value in memory
  Extended e0 = kSqrt2 * ed;
  OrderX87(e0);  // both products are done before the flags are read
  const std::uint16_t flags = mode.TakeFlags();
  result->allPositive = true;
  result->ed = ed;
  result->e0 = e0;
  return flags;
}

}  // namespace

Voltages CalculateVoltages(const ParameterValues& values, FpuFlagsClear clear) {
  Voltages result;
  std::uint16_t flags;
  {
    ScopedFpuMode mode(kProgramFpuControlWord, clear);
    flags = Compute(values, mode, &result);
  }  // the caller's word is back, the flags clear
  RaiseFpuFault(flags);
  return result;
}

Voltages CalculateVoltages(const ParameterValues& values) {
  return CalculateVoltages(values, ClearFpuFlags());
}

}  // namespace korvalt
