#include "core/voltages.hpp"

#include "core/extended_bits.hpp"
#include "core/extended_rounding.hpp"

namespace korvalt {

namespace {

// A normal extended value as its significand and unbiased exponent:
// significand * 2^(exponent - 63).
struct Factor {
  std::uint64_t significand;
  int exponent;
};

// The products stay clear of the range's ends by this margin: a result whose
// exponent could round to a denormal or to infinity is left to the x87.
constexpr int kLowestSafeBiased = 2;
constexpr int kHighestSafeBiased = 0x7FFE;

// a * b rounded once to 64 bits, ties to even: the x87 multiply at 64-bit
// precision, as long as the result is a normal value. False where it might
// not be.
inline bool MultiplyInIntegers(Factor a, Factor b, Factor* product) noexcept {
  const RoundedValue r = RoundedProductOfSignificands(a.significand, b.significand);
  // a * b = r.significand * 2^(r.exponent + a.exponent + b.exponent - 126).
  const int exponent = r.exponent + a.exponent + b.exponent - 63;
  const int biased = exponent + ExtendedBits::kExponentBias;
  if (biased < kLowestSafeBiased || biased > kHighestSafeBiased) return false;
  *product = {r.significand, exponent};
  return true;
}

bool FactorOf(Extended value, Factor* factor) noexcept {
  const ExtendedBits bits = BitsOf(value);
  if (!bits.IsNormal() || bits.IsNegative()) return false;
  *factor = {bits.significand, bits.Exponent()};
  return true;
}

// The common case without the x87: every parameter a positive normal value
// and every product a normal value. Each product is then one correctly
// rounded multiply in integer arithmetic, the same bits as the x87 gives, and
// no flag but inexact could be raised, so there is no fault to look for and
// nothing to clear. False where the x87 must decide.
bool CalculateInIntegers(const ParameterValues& values, Voltages* result) noexcept {
  Factor p[kParameterCount];
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    if (!FactorOf(values[i], &p[i])) return false;
  }
  const Factor n = p[IndexOf(Parameter::PoleCount)];
  const Factor S = p[IndexOf(Parameter::PoleArea)];
  const Factor N = p[IndexOf(Parameter::TurnsPerCoil)];
  const Factor B0 = p[IndexOf(Parameter::PeakInduction)];
  const Factor f = p[IndexOf(Parameter::RotationFrequency)];
  const ExtendedBits root = BitsOf(kSqrt2);
  const Factor sqrt2 = {root.significand, root.Exponent()};

  // Ed = sqrt2 * f * n * n * N * B0 * S, from the left; E0 = sqrt2 * Ed.
  Factor ed, e0;
  const bool normal = MultiplyInIntegers(sqrt2, f, &ed) && MultiplyInIntegers(ed, n, &ed) &&
                      MultiplyInIntegers(ed, n, &ed) && MultiplyInIntegers(ed, N, &ed) &&
                      MultiplyInIntegers(ed, B0, &ed) && MultiplyInIntegers(ed, S, &ed) &&
                      MultiplyInIntegers(sqrt2, ed, &e0);
  if (!normal) return false;

  result->allPositive = true;
  StoreBits(ExtendedBits::Make(false, ed.significand, ed.exponent - 63), result->ed);
  StoreBits(ExtendedBits::Make(false, e0.significand, e0.exponent - 63), result->e0);
  return true;
}

// The tests and the products on the x87, inside the program's mode. Returns
// the exception flags the products raised.
std::uint16_t CalculateOnX87(const ParameterValues& values, ScopedFpuMode& mode, Voltages* result) {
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

Voltages CalculateVoltages(const ParameterValues& values, FpuFlagsClear) {
  Voltages result;
  StoreBits(ExtendedBits{}, result.ed);
  StoreBits(ExtendedBits{}, result.e0);
  if (CalculateInIntegers(values, &result)) return result;  // no x87: the flags stay clear
  std::uint16_t flags;
  {
    ScopedFpuMode mode(kProgramFpuControlWord);
    flags = CalculateOnX87(values, mode, &result);
  }  // the caller's word is back, the flags clear
  RaiseFpuFault(flags);
  return result;
}

Voltages CalculateVoltages(const ParameterValues& values) {
  return CalculateVoltages(values, ClearFpuFlags());
}

}  // namespace korvalt
