// SPDX-License-Identifier: MIT
#pragma once
// Every power of ten and five the number conversions use, in one place.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/extended.hpp"
#include "core/extended_arithmetic.hpp"
#include "core/wide_integer.hpp"

namespace korvalt {

// 10^0 .. 10^7, exact 32-bit integers: the parser's factor starts from one of
// these (10^(a mod 8)).
inline constexpr std::uint32_t kSmallPowersOfTen[8] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
};

// Entry k is the extended value nearest to 10^(8 * 2^k). The first two are
// exact; the others are the correctly rounded 64-bit significands, written
// out bit for bit (a test compares each with glibc's correctly rounded
// strtold).
inline constexpr Extended kLargePowersOfTen[10] = {
    {0xbebc200000000000u, 0x4019},  // 10^8
    {0x8e1bc9bf04000000u, 0x4034},  // 10^16
    {0x9dc5ada82b70b59eu, 0x4069},  // 10^32
    {0xc2781f49ffcfa6d5u, 0x40d3},  // 10^64
    {0x93ba47c980e98ce0u, 0x41a8},  // 10^128
    {0xaa7eebfb9df9de8eu, 0x4351},  // 10^256
    {0xe319a0aea60e91c7u, 0x46a3},  // 10^512
    {0xc976758681750c17u, 0x4d48},  // 10^1024
    {0x9e8b3b5dc53d5de5u, 0x5a92},  // 10^2048
    {0xc46052028a20979bu, 0x7525},  // 10^4096
};

// The largest exponent with an entry in kLargePowersOfTen (10^4096).
inline constexpr int kLargestTablePower = 4096;

// 10^a formed as the parser forms its scaling factor: the small power
// 10^(a mod 8), then times every large entry k whose bit k is set in a div 8,
// in increasing k, each product rounded. a must be below 8192. Exact up to
// 10^27; from a = 4933 on the product overflows to infinity with the
// overflow condition.
// The product and its conditions stay in scalars from step to step: copied
// as a whole, the value would go through memory as one wide word written in
// narrower parts, which the processor cannot forward and waits for.
KORVALT_ALWAYS_INLINE constexpr Rounded PowerOfTenFromTables(unsigned a) noexcept {
  Extended p = FromUnsigned(kSmallPowersOfTen[a % 8]);
  Conditions conditions = 0;
  unsigned bits = a / 8;
  for (int k = 0; bits != 0 && k < 10; ++k, bits >>= 1) {
    if (bits & 1u) {
      const Rounded q = Multiply(p, kLargePowersOfTen[k]);
      p = q.value;
      conditions = static_cast<Conditions>(conditions | q.conditions);
    }
  }
  return {p, conditions};
}

// The largest power of ten that the extended format holds exactly: 10^k =
// 5^k * 2^k is exact while 5^k fits the 64-bit significand, and
// 5^27 = 7450580596923828125 < 2^63 < 5^28.
inline constexpr int kLargestExactPowerOfTen = 27;

// 5^0 .. 5^27, each below 2^63 (see above).
inline constexpr auto kPowersOfFive = [] {
  std::array<std::uint64_t, kLargestExactPowerOfTen + 1> p{};
  p[0] = 1;
  for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 5;
  return p;
}();
static_assert(kPowersOfFive[27] == 7450580596923828125ULL);

// 10^0 .. 10^19, every power of ten below 2^64 (10^19 < 2^64 < 10^20).
inline constexpr auto kIntegerPowersOfTen = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
  return p;
}();
static_assert(kIntegerPowersOfTen[19] == 10000000000000000000ULL);

// 10^0 .. 10^27 as extended values, all exact.
inline constexpr auto kExactPowersOfTen = [] {
  std::array<Extended, kLargestExactPowerOfTen + 1> p{};
  for (std::size_t k = 0; k < p.size(); ++k) {
    // 10^k = 5^k * 2^k.
    const Extended five = FromUnsigned(kPowersOfFive[k]);
    const ExtendedBits b = five.Bits();
    p[k] = Extended(b.significand, static_cast<std::uint16_t>(b.signExponent + k));
  }
  return p;
}();

// floor(b * log10(2)) as (b * c) >> 31 with c = floor(log10(2) * 2^31) =
// floor(646456993.2459...) = 646456993: the decimal exponent that a power of
// two 2^b starts from. The truncation of c shifts the product by less than
// 0.25 * |b| * 2^-31, which stays below the distance of b * log10(2) from the
// nearest integer over the binary exponents of the extended range, normal and
// denormal (-16445 .. 16383); tests/core/powers_of_ten_test.cpp checks each
// of them against exact powers of two and ten.
constexpr int FloorLog10OfPowerOfTwo(int b) noexcept {
  return static_cast<int>((static_cast<std::int64_t>(b) * 646456993) >> 31);
}

// Division of a number below 2^60 (every 18-digit decimal is) by 10^j, j <= 19,
// as one multiplication and a shift: with l = ceil(log2 10^j) and
// m = ceil(2^(60 + l) / 10^j), floor(x / 10^j) = floor(x * m / 2^(60 + l))
// for every x < 2^60 (Granlund and Montgomery, "Division by invariant
// integers using multiplication", 1994, theorem 4.2: m * 10^j - 2^(60 + l)
// is below 10^j <= 2^l). m < 2^61, so x * m fits 128 bits.
inline constexpr int kReciprocalNumeratorBits = 60;

struct PowerOfTenReciprocal {
  std::uint64_t multiplier;  // m
  int shift;                 // 60 + l
};

inline constexpr auto kPowerOfTenReciprocals = [] {
  std::array<PowerOfTenReciprocal, 20> t{};
  for (std::size_t j = 0; j < t.size(); ++j) {
    const std::uint64_t d = kIntegerPowersOfTen[j];
    int l = 0;
    while (l < 64 && (std::uint64_t{1} << l) < d) ++l;
    // ceil(2^(60 + l) / d); the quotient is below 2^61.
    const int scale = kReciprocalNumeratorBits + l;
    const U128 numerator = ShiftLeft({0, 1}, scale);
    const QuotientAndRemainder q = portable::Divide(numerator.hi, numerator.lo, d);
    t[j] = {q.quotient + (q.remainder != 0 ? 1 : 0), scale};
  }
  return t;
}();

// floor(x / 10^j) for x < 2^60. From j = 1 on the shift is at least 64, so
// only the high half of the product is shifted.
constexpr std::uint64_t DivideByPowerOfTen(std::uint64_t x, std::size_t j) noexcept {
  if (j == 0) return x;
  const PowerOfTenReciprocal& r = kPowerOfTenReciprocals[j];
  return Multiply64(x, r.multiplier).hi >> (r.shift - 64);
}

// What dividing by 5^k, 1 <= k <= 27, needs, without a divide instruction.
//
// The rounded quotients: one 64 x 128-bit product with a reciprocal. For
// d = 5^k, l its bit length and m = 127 + l, the reciprocal is
// R = ceil(2^m / d), which lies in (2^127, 2^128), and R * d = 2^m + c with
// 0 < c < d. RoundedQuotientByPowerOfFive (core/extended_rounding.hpp) says
// why the product with R gives the correctly rounded quotient; what it needs
// of the table is c < 2^62, checked below for every entry.
//
// The exact quotients: the test of divisibility by an odd divisor of
// Granlund and Montgomery ("Division by invariant integers using
// multiplication", 1994, section 9): with i the inverse of 5^k modulo 2^64,
// n is a multiple of 5^k exactly when n * i mod 2^64 is at most
// floor((2^64 - 1) / 5^k), and then n * i mod 2^64 is the quotient.
//
// Each column is an array of its own, so that an entry is found from k
// without a multiplication. Entry 0 is unused.
struct PowerOfFiveDivisorTable {
  using Column = std::array<std::uint64_t, kLargestExactPowerOfTen + 1>;
  using Shifts = std::array<int, kLargestExactPowerOfTen + 1>;
  Column reciprocalHigh;  // R = reciprocalHigh * 2^64 + reciprocalLow
  Column reciprocalLow;
  Shifts reciprocalScale;   // m
  Column normalised;        // d * 2^(64 - l): d with its top bit at bit 63
  Shifts normalisingShift;  // 64 - l
  Column inverse;           // i: d * i = 1 modulo 2^64
  Column largestQuotient;   // floor((2^64 - 1) / d)
};

namespace detail {

struct PowerOfFiveReciprocal {
  U128 reciprocal;
  int scale;
  std::uint64_t excess;  // c
};

// R, m and c for d = 5^k, k >= 1, by long division of 2^m, one bit at a time.
constexpr PowerOfFiveReciprocal PowerOfFiveReciprocalOf(std::size_t k) noexcept {
  const std::uint64_t d = kPowersOfFive[k];
  const int m = 127 + static_cast<int>(std::bit_width(d));
  U128 q;
  std::uint64_t r = 0;  // below d < 2^63, so 2 r + 1 fits
  for (int bit = m; bit >= 0; --bit) {
    r = 2 * r + (bit == m ? 1 : 0);
    q = ShiftLeft(q, 1);
    if (r >= d) {
      r -= d;
      q.lo |= 1;
    }
  }
  if (++q.lo == 0) ++q.hi;  // rounded up: d > 1 is odd, so r != 0
  return {q, m, d - r};
}

}  // namespace detail

inline constexpr auto kPowerOfFiveDivisors = [] {
  PowerOfFiveDivisorTable t{};
  for (std::size_t k = 1; k <= kLargestExactPowerOfTen; ++k) {
    const std::uint64_t d = kPowersOfFive[k];
    const detail::PowerOfFiveReciprocal r = detail::PowerOfFiveReciprocalOf(k);
    t.reciprocalHigh[k] = r.reciprocal.hi;
    t.reciprocalLow[k] = r.reciprocal.lo;
    t.reciprocalScale[k] = r.scale;
    t.normalisingShift[k] = 64 - static_cast<int>(std::bit_width(d));
    t.normalised[k] = d << t.normalisingShift[k];
    // Newton's iteration x * (2 - d * x) doubles the correct low bits of
    // the inverse; x = d is right in 3 of them (an odd square is 1 mod 8).
    std::uint64_t inverse = d;
    for (int step = 0; step < 5; ++step) inverse *= 2 - d * inverse;
    t.inverse[k] = inverse;
    t.largestQuotient[k] = UINT64_MAX / d;
  }
  return t;
}();
static_assert([] {
  for (std::size_t k = 1; k <= kLargestExactPowerOfTen; ++k) {
    const detail::PowerOfFiveReciprocal r = detail::PowerOfFiveReciprocalOf(k);
    if (r.reciprocal.hi >> 63 != 1 || r.excess >= std::uint64_t{1} << 62) return false;
    if (kPowerOfFiveDivisors.inverse[k] * kPowersOfFive[k] != 1) return false;
  }
  return true;
}());

}  // namespace korvalt
