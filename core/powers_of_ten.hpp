// SPDX-License-Identifier: MIT
#pragma once
// Every power of ten and five the number conversions use, in one place.
#include <array>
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

// Reciprocals for dividing by 5^k without a divide instruction (the 2-by-1
// division of Moller and Granlund, "Improved division by invariant
// integers", 2011). For the divisor normalised to d = 5^k * 2^z with its top
// bit set, the reciprocal is v = floor((2^128 - 1) / d) - 2^64, which fits 64
// bits because d >= 2^63.
//
// For the exact quotients, the test of divisibility by an odd divisor of
// Granlund and Montgomery (1994, section 9): with i the inverse of 5^k
// modulo 2^64, n is a multiple of 5^k exactly when n * i mod 2^64 is at most
// floor((2^64 - 1) / 5^k), and then n * i mod 2^64 is the quotient.
struct PowerOfFiveDivisor {
  std::uint64_t normalised;       // 5^k shifted left until bit 63 is set
  int shift;                      // by how much
  std::uint64_t reciprocal;       // v above
  std::uint64_t inverse;          // i: 5^k * i = 1 modulo 2^64
  std::uint64_t largestQuotient;  // floor((2^64 - 1) / 5^k)
};

inline constexpr auto kPowerOfFiveDivisors = [] {
  std::array<PowerOfFiveDivisor, kLargestExactPowerOfTen + 1> t{};
  for (std::size_t k = 0; k < t.size(); ++k) {
    std::uint64_t d = kPowersOfFive[k];
    int z = 0;
    while ((d >> 63) == 0) {
      d <<= 1;
      ++z;
    }
    // floor((2^128 - 1) / d) - 2^64 = floor(((2^64 - 1 - d) * 2^64 + 2^64 - 1) / d).
    // Newton's iteration x * (2 - 5^k * x) doubles the correct low bits of
    // the inverse; x = 5^k is right in 3 of them (an odd square is 1 mod 8).
    const std::uint64_t five = kPowersOfFive[k];
    std::uint64_t inverse = five;
    for (int step = 0; step < 5; ++step) inverse *= 2 - five * inverse;
    t[k] = {d, z, portable::Divide(~d, UINT64_MAX, d).quotient, inverse, UINT64_MAX / five};
  }
  return t;
}();
static_assert([] {
  for (std::size_t k = 0; k < kPowerOfFiveDivisors.size(); ++k) {
    if (kPowerOfFiveDivisors[k].inverse * kPowersOfFive[k] != 1) return false;
  }
  return true;
}());

}  // namespace korvalt
