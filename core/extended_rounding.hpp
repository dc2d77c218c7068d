#pragma once
// Round-to-nearest-even products and quotients of 64-bit integers, to the
// 64-bit significand of the extended format, done in integer arithmetic.
//
// The x87 gives the same bits for the same operation (one correctly rounded
// multiply or divide), but the flag handling around x87 arithmetic (a status
// read and a clear after it, a control-word load when the caller's precision
// differs) costs several times more than the arithmetic itself. The
// conversions use these to handle their common cases without touching the
// x87 at all.
#include <cstdint>

#include "core/powers_of_ten.hpp"

namespace korvalt {

// significand * 2^exponent; the significand has its top bit set, or is 0.
struct RoundedValue {
  std::uint64_t significand = 0;
  int exponent = 0;
};

// x rounded to 64 significant bits, ties to even.
inline RoundedValue RoundToSignificand(unsigned __int128 x) noexcept {
  RoundedValue r;
  if (x == 0) return r;
  const auto hi = static_cast<std::uint64_t>(x >> 64);
  const int bits =
      hi != 0 ? 128 - __builtin_clzll(hi) : 64 - __builtin_clzll(static_cast<std::uint64_t>(x));
  if (bits <= 64) {
    r.significand = static_cast<std::uint64_t>(x) << (64 - bits);
    r.exponent = bits - 64;
    return r;
  }
  const int shift = bits - 64;
  std::uint64_t sig = static_cast<std::uint64_t>(x >> shift);
  const unsigned __int128 rest = x & ((static_cast<unsigned __int128>(1) << shift) - 1);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
  int exponent = shift;
  if (rest > half || (rest == half && (sig & 1))) {
    if (++sig == 0) {  // 2^64: one bit more
      sig = 1ULL << 63;
      ++exponent;
    }
  }
  r.significand = sig;
  r.exponent = exponent;
  return r;
}

// a * b, rounded.
inline RoundedValue RoundedProduct(std::uint64_t a, std::uint64_t b) noexcept {
  return RoundToSignificand(static_cast<unsigned __int128>(a) * b);
}

// a * b, rounded, for a and b with their top bits set (two normal
// significands): the product has 127 or 128 bits, so the rounding point is
// always at bit 64 of the product, once it is normalised to 128 bits.
inline RoundedValue RoundedProductOfSignificands(std::uint64_t a, std::uint64_t b) noexcept {
  unsigned __int128 x = static_cast<unsigned __int128>(a) * b;
  RoundedValue r;
  r.exponent = 64;
  if ((x >> 127) == 0) {
    x <<= 1;
    r.exponent = 63;
  }
  std::uint64_t sig = static_cast<std::uint64_t>(x >> 64);
  const auto rest = static_cast<std::uint64_t>(x);
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  if (rest > kHalf || (rest == kHalf && (sig & 1))) {
    if (++sig == 0) {  // 2^64: one bit more
      sig = kHalf;
      ++r.exponent;
    }
  }
  r.significand = sig;
  return r;
}

// The exact quotient and remainder of (u1 * 2^64 + u0) / d for a normalised d
// (bit 63 set) and u1 < d, by one multiplication with the divisor's
// reciprocal and at most two corrections (Moller and Granlund, algorithm 4).
// The same result as the divq instruction, at a fraction of its latency.
struct QuotientAndRemainder {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

inline QuotientAndRemainder DivideByNormalised(std::uint64_t u1, std::uint64_t u0, std::uint64_t d,
                                               std::uint64_t reciprocal) noexcept {
  unsigned __int128 q = static_cast<unsigned __int128>(reciprocal) * u1;
  q += (static_cast<unsigned __int128>(u1) << 64) | u0;
  std::uint64_t q1 = static_cast<std::uint64_t>(q >> 64) + 1;
  const auto q0 = static_cast<std::uint64_t>(q);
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

// n / 5^k for n > 0 and k <= 27, rounded.
inline RoundedValue RoundedQuotientByPowerOfFive(std::uint64_t n, int k) noexcept {
  const PowerOfFiveDivisor& divisor = kPowerOfFiveDivisors[static_cast<std::size_t>(k)];
  const std::uint64_t d = divisor.normalised;  // 5^k * 2^shift
  const int nz = __builtin_clzll(n);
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
  std::uint64_t q = qr.quotient;
  const std::uint64_t other = d - qr.remainder;  // rem > other  <=>  2 rem > d
  if (qr.remainder > other || (qr.remainder == other && (q & 1))) {
    if (++q == 0) {
      q = 1ULL << 63;
      ++r.exponent;
    }
  }
  r.significand = q;
  return r;
}

// m * 10^e for a nonzero integer m and |e| <= 27, rounded once: the same
// bits as the x87 gives for m times or divided by the exact power 10^|e|.
// 10^e = 5^e * 2^e, and the power of two only moves the exponent.
inline RoundedValue RoundedScaleByPowerOfTen(std::uint64_t m, int e) noexcept {
  if (e == 0) {  // a whole number: exact, only normalised
    const int z = __builtin_clzll(m);
    return {m << z, -z};
  }
  RoundedValue r = e >= 0 ? RoundedProduct(m, kPowersOfFive[static_cast<std::size_t>(e)])
                          : RoundedQuotientByPowerOfFive(m, -e);
  r.exponent += e;
  return r;
}

}  // namespace korvalt
