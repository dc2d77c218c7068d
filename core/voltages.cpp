#include "core/voltages.hpp"

#include "core/extended_arithmetic.hpp"
#include "core/fpu.hpp"
#include "core/wide_integer.hpp"

namespace korvalt {

namespace {

// A positive normal value as its significand and unbiased exponent:
// significand * 2^(exponent - 63).
struct Factor {
  std::uint64_t significand;
  int exponent;
};

// a * b when the product is a normal value: the same bits as Multiply, which
// for two normal operands and a normal product meets no condition but
// inexact. False where the product might leave the normal range.
inline bool MultiplyNormal(Factor a, Factor b, Factor* product) noexcept {
  U128 p = Multiply64(a.significand, b.significand);
  int exponent = a.exponent + b.exponent + 1;
  if ((p.hi >> 63) == 0) {
    p = ShiftLeft(p, 1);
    --exponent;
  }
  std::uint64_t sig = p.hi;
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  if ((p.lo > kHalf || (p.lo == kHalf && (sig & 1) != 0)) && ++sig == 0) {
    sig = kHalf;
    ++exponent;
  }
  const int biased = exponent + ExtendedBits::kExponentBias;
  if (biased < 1 || biased > 0x7FFE) return false;
  *product = {sig, exponent};
  return true;
}

}  // namespace

// The order of the factors: Ed = sqrt2 * f * n * n * N * B0 * S, from the
// left; E0 = sqrt2 * Ed.
constexpr Parameter kFactorOrder[] = {
    Parameter::RotationFrequency, Parameter::PoleCount,     Parameter::PoleCount,
    Parameter::TurnsPerCoil,      Parameter::PeakInduction, Parameter::PoleArea,
};

Voltages CalculateVoltages(const ParameterValues& values) {
  Voltages result;
  Factor factor[kParameterCount];
  bool allNormal = true;
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    if (!IsPositive(values[i])) return result;
    const ExtendedBits& b = values[i].Bits();
    allNormal = allNormal && b.IsNormal();
    factor[i] = {b.significand, b.Exponent()};
  }

  // The common case: every factor and every product a normal value.
  if (allNormal) {
    const Factor root = {kSqrt2.Bits().significand, kSqrt2.Bits().Exponent()};
    Factor ed = root, e0;
    bool normal = true;
    for (const Parameter p : kFactorOrder) {
      normal = normal && MultiplyNormal(ed, factor[IndexOf(p)], &ed);
    }
    if (normal && MultiplyNormal(root, ed, &e0)) {
      result.allPositive = true;
      result.ed = Extended(ExtendedBits::Make(false, ed.significand, ed.exponent - 63));
      result.e0 = Extended(ExtendedBits::Make(false, e0.significand, e0.exponent - 63));
      return result;
    }
  }

  // Otherwise each product with its conditions.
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
