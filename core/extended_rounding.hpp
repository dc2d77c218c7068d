// SPDX-License-Identifier: MIT
#pragma once
// Round-to-nearest-even products and quotients of 64-bit integers, to the
// 64-bit significand of the extended format, done in integer arithmetic.
//
// They give the same bits as the general Multiply and Divide of
// core/extended_arithmetic.hpp for the same operation (one correctly rounded
// multiply or divide) where the operands are whole numbers and exact powers
// of ten, with the divisions by powers of five done as multiplications by a
// reciprocal: the conversions' common cases take these.
#include <bit>
#include <cstdint>

#include "core/powers_of_ten.hpp"
#include "core/round_to_nearest.hpp"
#include "core/wide_integer.hpp"

namespace korvalt {

// significand * 2^exponent; the significand has its top bit set, or is 0.
struct RoundedValue {
  std::uint64_t significand = 0;
  int exponent = 0;
};

// x rounded to 64 significant bits, ties to even.
KORVALT_ALWAYS_INLINE constexpr RoundedValue RoundToSignificand(U128 x) noexcept {
  RoundedValue r;
  if (x.hi == 0 && x.lo == 0) return r;
  const int bits = x.hi != 0 ? 128 - std::countl_zero(x.hi) : 64 - std::countl_zero(x.lo);
  if (bits <= 64) {
    r.significand = x.lo << (64 - bits);
    r.exponent = bits - 64;
    return r;
  }
  // Normalised to 128 bits, the rounding point is between the two halves.
  const int shift = bits - 64;
  const U128 m = ShiftLeft(x, 128 - bits);
  r.significand = m.hi;
  r.exponent = shift;
  if (RoundsUpToEven(r.significand, m.lo)) AddUnitInLastPlace(r.significand, r.exponent);
  return r;
}

// a * b, rounded.
KORVALT_ALWAYS_INLINE constexpr RoundedValue RoundedProduct(std::uint64_t a,
                                                            std::uint64_t b) noexcept {
  return RoundToSignificand(Multiply64(a, b));
}

// The exact quotient and remainder of (u1 * 2^64 + u0) / d for a normalised d
// (bit 63 set) and u1 < d, by one multiplication with the divisor's
// reciprocal and at most two corrections (Moller and Granlund, algorithm 4).
// The same result as the divq instruction, at a fraction of its latency.
KORVALT_ALWAYS_INLINE constexpr QuotientAndRemainder DivideByNormalised(
    std::uint64_t u1, std::uint64_t u0, std::uint64_t d, std::uint64_t reciprocal) noexcept {
  const U128 product = Multiply64(reciprocal, u1);
  const std::uint64_t q0 = product.lo + u0;
  std::uint64_t q1 = product.hi + u1 + (q0 < u0 ? 1 : 0) + 1;
  std::uint64_t r = u0 - q1 * d;
  if (r > q0) {
    --q1;
    r += d;
  }
  if (r >= d) {  // rare
    ++q1;
    r -= d;
  }
  return {q1, r};
}

// n / 5^k for n > 0 and k <= 27 when n is a multiple of 5^k (as 0.25 =
// 25 / 10^2 and 6.5 = 65 / 10 are): the quotient is a whole number below
// 2^64, exact, and the correctly rounded quotient is that number. Found with
// one multiplication, without the division's longer chain; false for an n
// that is no multiple of 5^k.
KORVALT_ALWAYS_INLINE constexpr bool ExactQuotientByPowerOfFive(std::uint64_t n, int k,
                                                                RoundedValue* r) noexcept {
  const PowerOfFiveDivisor& divisor = kPowerOfFiveDivisors[static_cast<std::size_t>(k)];
  const std::uint64_t q = n * divisor.inverse;
  if (q > divisor.largestQuotient) return false;
  const int z = std::countl_zero(q);
  *r = {q << z, -z};
  return true;
}

// n / 5^k for n > 0 and k <= 27, rounded, by division.
KORVALT_ALWAYS_INLINE constexpr RoundedValue RoundedDivisionByPowerOfFive(std::uint64_t n,
                                                                          int k) noexcept {
  const PowerOfFiveDivisor& divisor = kPowerOfFiveDivisors[static_cast<std::size_t>(k)];
  const std::uint64_t d = divisor.normalised;  // 5^k * 2^shift
  const int nz = std::countl_zero(n);
  // n * 2^s / d lies in [2^63, 2^64) for s = 63 + nz (+1 when the normalised
  // n is below d); the quotient by 5^k is the same, scaled by 2^shift.
  int s = 63 + nz;
  if ((n << nz) < d) ++s;
  // The dividend n * 2^s, as two 64-bit halves; its high half is below d.
  // s is 63 only for an n with its top bit set that is not below d; else the
  // whole of n lands in the high half.
  const std::uint64_t high = s >= 64 ? n << (s - 64) : n >> 1;
  const std::uint64_t low = s >= 64 ? 0 : n << 63;
  const QuotientAndRemainder qr = DivideByNormalised(high, low, d, divisor.reciprocal);
  RoundedValue r;
  r.exponent = divisor.shift - s;
  r.significand = qr.quotient;
  // The remainder against half the divisor: rem <=> d - rem is 2 rem <=> d,
  // without the doubling that could overflow.
  if (RoundsUpToEven(r.significand, qr.remainder <=> d - qr.remainder)) {
    AddUnitInLastPlace(r.significand, r.exponent);
  }
  return r;
}

// n / 5^k for n > 0 and k <= 27, rounded: exact for a multiple of 5^k, else
// by division.
KORVALT_ALWAYS_INLINE constexpr RoundedValue RoundedQuotientByPowerOfFive(std::uint64_t n,
                                                                          int k) noexcept {
  RoundedValue r;
  if (ExactQuotientByPowerOfFive(n, k, &r)) return r;
  return RoundedDivisionByPowerOfFive(n, k);
}

// m * 10^e for a nonzero integer m and |e| <= 27, rounded once: the same
// bits as the x87 gives for m times or divided by the exact power 10^|e|.
// 10^e = 5^e * 2^e, and the power of two only moves the exponent.
KORVALT_ALWAYS_INLINE constexpr RoundedValue RoundedScaleByPowerOfTen(std::uint64_t m,
                                                                      int e) noexcept {
  if (e == 0) {  // a whole number: exact, only normalised
    const int z = std::countl_zero(m);
    return {m << z, -z};
  }
  RoundedValue r = e >= 0 ? RoundedProduct(m, kPowersOfFive[static_cast<std::size_t>(e)])
                          : RoundedQuotientByPowerOfFive(m, -e);
  r.exponent += e;
  return r;
}

}  // namespace korvalt
