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

// n / 5^k for n > 0 and 1 <= k <= 27 when n is a multiple of 5^k (as 0.25 =
// 25 / 10^2 and 6.5 = 65 / 10 are): the quotient is a whole number below
// 2^64, exact, and the correctly rounded quotient is that number. Found with
// one multiplication, sooner than RoundedQuotientByPowerOfFive finds the
// same; false for an n that is no multiple of 5^k.
KORVALT_ALWAYS_INLINE constexpr bool ExactQuotientByPowerOfFive(std::uint64_t n, int k,
                                                                RoundedValue* r) noexcept {
  const auto i = static_cast<std::size_t>(k);
  const std::uint64_t q = n * kPowerOfFiveDivisors.inverse[i];
  if (q > kPowerOfFiveDivisors.largestQuotient[i]) return false;
  const int z = std::countl_zero(q);
  *r = {q << z, -z};
  return true;
}

// n / 5^k for n > 0 and 1 <= k <= 27, rounded, as one product with the
// reciprocal R = ceil(2^m / 5^k) of kPowerOfFiveDivisors: R * 5^k =
// 2^m + c with 0 < c < 2^62, and 2^127 < R < 2^128.
//
// Why it is exact. Let N = n * 2^z have its top bit set and X = N * 2^m / 5^k
// be the exact scaled quotient, 2^190 <= X < 2^192. The product is
// P = N * R = X + N * c / 5^k. Let t = 127 or 128, whichever puts
// q = floor(X / 2^t) in [2^63, 2^64): the significand. The fraction cut off,
// f = X / 2^t - q, is j / 5^k for the whole number j = N * 2^(m-t) mod 5^k
// (m > t), and the product adds e = N * c / (5^k * 2^t) to it, with
// 0 < e < 2^64 * 2^62 / (5^k * 2^127) = 1 / (2 * 5^k).
// - For a multiple of 5^k, f = 0 and f + e < 1/2: P / 2^t has the same
//   whole part q, which is the exact quotient, and rounds down to it.
// - Otherwise 1 / 5^k <= f <= 1 - 1 / 5^k and, 5^k being odd,
//   |f - 1/2| = |2j - 5^k| / (2 * 5^k) >= 1 / (2 * 5^k) > e: f + e stays
//   below 1, so P / 2^t has the whole part q too, and it is above one half
//   exactly when f is. No quotient is a tie, so the first bit cut off
//   decides the rounding.
// X >= 2^191, so t = 128, exactly when N >= 5^k * 2^(191 - m), the
// normalised divisor of the table: found before the product is.
// P / 2^64 = N * R.hi + (N * R.lo) / 2^64 takes two 64-bit products; the
// lowest 64 bits of P are not needed and are left out.
KORVALT_ALWAYS_INLINE constexpr RoundedValue RoundedQuotientByPowerOfFive(std::uint64_t n,
                                                                          int k) noexcept {
  const auto i = static_cast<std::size_t>(k);
  const int z = std::countl_zero(n);
  const std::uint64_t normalised = n << z;
  const U128 high = Multiply64(normalised, kPowerOfFiveDivisors.reciprocalHigh[i]);
  const std::uint64_t low = Multiply64(normalised, kPowerOfFiveDivisors.reciprocalLow[i]).hi;
  const std::uint64_t middle = high.lo + low;                  // bits 64 to 127 of P
  const std::uint64_t top = high.hi + (middle < low ? 1 : 0);  // bits 128 to 191
  // t = 127: the significand takes one bit more from the middle.
  const bool shortOfTop = normalised < kPowerOfFiveDivisors.normalised[i];
  RoundedValue v;
  v.significand = shortOfTop ? top << 1 | middle >> 63 : top;
  v.exponent = (shortOfTop ? 127 : 128) - kPowerOfFiveDivisors.reciprocalScale[i] - z;
  if ((shortOfTop ? middle << 1 : middle) >> 63 != 0) {
    AddUnitInLastPlace(v.significand, v.exponent);
  }
  return v;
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
