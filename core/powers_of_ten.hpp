#pragma once
// Every power of ten and five the number conversions use, in one place.
#include <array>
#include <cstdint>

#include "core/extended.hpp"

namespace korvalt {

// 10^0 .. 10^7, exact 32-bit integers: the parser's factor starts from one of
// these (10^(a mod 8)).
inline constexpr std::uint32_t kSmallPowersOfTen[8] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
};

// Entry k is the extended value nearest to 10^(8 * 2^k). The first two are
// exact; the others are the correctly rounded 64-bit significands, written
// out bit for bit so that no run-time product or compiler conversion can
// change them (a test compares each with glibc's correctly rounded strtold).
inline constexpr Extended kLargePowersOfTen[10] = {
    100000000.0L,                  // 10^8
    10000000000000000.0L,          // 10^16
    0x1.3B8B5B5056E16B3Cp+106L,    // 10^32
    0x1.84F03E93FF9F4DAAp+212L,    // 10^64
    0x1.27748F9301D319C0p+425L,    // 10^128
    0x1.54FDD7F73BF3BD1Cp+850L,    // 10^256
    0x1.C633415D4C1D238Ep+1700L,   // 10^512
    0x1.92ECEB0D02EA182Ep+3401L,   // 10^1024
    0x1.3D1676BB8A7ABBCAp+6803L,   // 10^2048
    0x1.88C0A40514412F36p+13606L,  // 10^4096
};

// The largest exponent with an entry in kLargePowersOfTen (10^4096).
inline constexpr int kLargestTablePower = 4096;

// 10^a formed as the parser forms its scaling factor: the small power
// 10^(a mod 8), then times every large entry k whose bit k is set in a div 8,
// in increasing k, each product rounded. a must be below 8192. Exact up to
// 10^27; from a = 4933 on the product overflows to infinity and sets the x87
// overflow flag.
inline Extended PowerOfTenFromTables(unsigned a) noexcept {
  Extended p = kSmallPowersOfTen[a % 8];
  unsigned bits = a / 8;
  for (int k = 0; bits != 0 && k < 10; ++k, bits >>= 1) {
    if (bits & 1u) p *= kLargePowersOfTen[k];
  }
  return p;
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

// 10^0 .. 10^27 as extended values, all exact. Each is formed by exact
// products at compile time.
inline constexpr auto kExactPowersOfTen = [] {
  std::array<Extended, kLargestExactPowerOfTen + 1> p{};
  p[0] = 1;
  for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
  return p;
}();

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
    const unsigned __int128 scale = static_cast<unsigned __int128>(1)
                                    << (kReciprocalNumeratorBits + l);
    t[j] = {static_cast<std::uint64_t>((scale + d - 1) / d), kReciprocalNumeratorBits + l};
  }
  return t;
}();

// floor(x / 10^j) for x < 2^60. From j = 1 on the shift is at least 64, so
// only the high half of the product is shifted.
constexpr std::uint64_t DivideByPowerOfTen(std::uint64_t x, std::size_t j) noexcept {
  if (j == 0) return x;
  const PowerOfTenReciprocal& r = kPowerOfTenReciprocals[j];
  const auto high =
      static_cast<std::uint64_t>((static_cast<unsigned __int128>(x) * r.multiplier) >> 64);
  return high >> (r.shift - 64);
}

// Reciprocals for dividing by 5^k without a divide instruction (the 2-by-1
// division of Moller and Granlund, "Improved division by invariant
// integers", 2011). For the divisor normalised to d = 5^k * 2^z with its top
// bit set, the reciprocal is v = floor((2^128 - 1) / d) - 2^64, which fits 64
// bits because d >= 2^63.
struct PowerOfFiveDivisor {
  std::uint64_t normalised;  // 5^k shifted left until bit 63 is set
  int shift;                 // by how much
  std::uint64_t reciprocal;  // v above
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
    const unsigned __int128 all = ~static_cast<unsigned __int128>(0);
    t[k] = {d, z, static_cast<std::uint64_t>(all / d)};  // the 2^64 drops out in the cast
  }
  return t;
}();

}  // namespace korvalt
