#pragma once
// Round-to-nearest-even products and quotients of 64-bit integers, to the
// 64-bit significand of the extended format, done in integer arithmetic.
//
// The x87 gives the same bits for the same operation (one correctly rounded
// multiply or divide), but on x86 the flag handling around x87 arithmetic
// (fnclex after it, fldcw when the precision changes) costs several times
// more than the arithmetic itself. The conversions use these to handle
// their common cases without touching the x87 at all.
#include <cstdint>
#include <cstring>

#include "core/extended.hpp"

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
  const int bits = hi != 0 ? 128 - __builtin_clzll(hi)
                           : 64 - __builtin_clzll(static_cast<std::uint64_t>(x));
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

// n / d for n, d > 0, rounded.
inline RoundedValue RoundedQuotient(std::uint64_t n, std::uint64_t d) noexcept {
  const int nz = __builtin_clzll(n);
  const int dz = __builtin_clzll(d);
  // Shift n left so that the quotient lies in [2^63, 2^64).
  int k = 63 + nz - dz;
  if ((n << nz) < (d << dz)) ++k;
  const unsigned __int128 wide = static_cast<unsigned __int128>(n) << k;
  std::uint64_t q, rem;
  // The high half is below d, so the quotient fits the 64-bit divide.
  asm("divq %4"
      : "=a"(q), "=d"(rem)
      : "a"(static_cast<std::uint64_t>(wide)), "d"(static_cast<std::uint64_t>(wide >> 64)),
        "rm"(d)
      : "cc");
  RoundedValue r;
  r.exponent = -k;
  const std::uint64_t other = d - rem;  // rem > other  <=>  2 rem > d
  if (rem > other || (rem == other && (q & 1))) {
    if (++q == 0) {
      q = 1ULL << 63;
      ++r.exponent;
    }
  }
  r.significand = q;
  return r;
}

// The extended value sign * significand * 2^exponent for a normal result
// (significand with its top bit set) or zero (significand 0).
inline Extended MakeExtended(bool negative, std::uint64_t significand, int exponent) noexcept {
  const int biased = significand == 0 ? 0 : exponent + 63 + 16383;
  const auto signExponent =
      static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (biased & 0x7FFF));
  unsigned char raw[sizeof(Extended)] = {};
  std::memcpy(raw, &significand, 8);
  std::memcpy(raw + 8, &signExponent, 2);
  Extended v;
  std::memcpy(&v, raw, sizeof v);
  return v;
}

// The x87 status word, the same fnstsw as ReadFpuStatusWord, inline. The
// integer paths read it on entry: with no x87 arithmetic of their own, the
// flags are then cleared only when the caller had left one set.
inline std::uint16_t FpuStatusWordInline() noexcept {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=a"(sw));
  return sw;
}

// 5^0 .. 5^27: all below 2^63.
inline constexpr std::uint64_t kPowersOfFive[28] = {
    1ULL,
    5ULL,
    25ULL,
    125ULL,
    625ULL,
    3125ULL,
    15625ULL,
    78125ULL,
    390625ULL,
    1953125ULL,
    9765625ULL,
    48828125ULL,
    244140625ULL,
    1220703125ULL,
    6103515625ULL,
    30517578125ULL,
    152587890625ULL,
    762939453125ULL,
    3814697265625ULL,
    19073486328125ULL,
    95367431640625ULL,
    476837158203125ULL,
    2384185791015625ULL,
    11920928955078125ULL,
    59604644775390625ULL,
    298023223876953125ULL,
    1490116119384765625ULL,
    7450580596923828125ULL,
};

// m * 10^e for a nonzero integer m and |e| <= 27, rounded once: the same
// bits as the x87 gives for m times or divided by the exact power 10^|e|.
// 10^e = 5^e * 2^e, and the power of two only moves the exponent.
inline RoundedValue RoundedScaleByPowerOfTen(std::uint64_t m, int e) noexcept {
  RoundedValue r = e >= 0 ? RoundedProduct(m, kPowersOfFive[e])
                          : RoundedQuotient(m, kPowersOfFive[-e]);
  r.exponent += e;
  return r;
}

}  // namespace korvalt
