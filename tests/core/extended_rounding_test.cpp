// SPDX-License-Identifier: MIT
// The integer products and quotients that stand in for one rounded x87
// multiply or divide: checked against exact 128-bit arithmetic.
#include "core/extended_rounding.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

#include "core/extended_arithmetic.hpp"

namespace korvalt {
namespace {

// n * 2^s / 5^k rounded to nearest, ties to even, by plain 128-bit division,
// for the s that puts the quotient in [2^63, 2^64).
RoundedValue ReferenceQuotient(std::uint64_t n, int k) {
  const unsigned __int128 d = kPowersOfFive[static_cast<std::size_t>(k)];
  for (int s = 0; s < 128; ++s) {
    const unsigned __int128 wide = static_cast<unsigned __int128>(n) << s;
    if ((wide >> s) != n) break;
    const unsigned __int128 q = wide / d;
    if (q >> 63 != 1) continue;
    const unsigned __int128 rem = wide % d;
    std::uint64_t sig = static_cast<std::uint64_t>(q);
    int exponent = -s;
    if (2 * rem > d || (2 * rem == d && (sig & 1))) {
      if (++sig == 0) {
        sig = 1ULL << 63;
        ++exponent;
      }
    }
    return {sig, exponent};
  }
  ADD_FAILURE() << "no shift for " << n;
  return {};
}

// The reciprocal division has two correction steps; these inputs reach the
// edges where one of them is or is not taken: multiples of the divisor (zero
// remainder), one below and above them, the largest dividends, and halves
// (5^k is odd, so 2 rem == d never happens; ties come only from the shifted
// dividends of small n).
TEST(RoundedQuotient, MatchesExactDivision) {
  std::mt19937_64 rng(20261222);
  for (int k = 1; k <= kLargestExactPowerOfTen; ++k) {
    const std::uint64_t d = kPowersOfFive[static_cast<std::size_t>(k)];
    std::vector<std::uint64_t> ns = {1,          2,
                                     3,          d,
                                     d - 1,      d + 1,
                                     2 * d,      ~0ULL,
                                     ~0ULL - 1,  (~0ULL / d) * d,
                                     1ULL << 63, (1ULL << 63) - 1};
    for (int i = 0; i < 4000; ++i) ns.push_back((rng() >> (rng() % 64)) | 1);
    // Multiples of 5^k, whose quotients are exact, up to the largest below
    // 2^64, and their neighbours.
    for (int i = 0; i < 1000; ++i) {
      const std::uint64_t m = d * (1 + (rng() >> (rng() % 64)) % (~0ULL / d));
      ns.insert(ns.end(), {m, m - 1, m + 1});
    }
    for (const std::uint64_t n : ns) {
      const RoundedValue got = RoundedQuotientByPowerOfFive(n, k);
      const RoundedValue want = ReferenceQuotient(n, k);
      ASSERT_EQ(got.significand, want.significand) << n << " / 5^" << k;
      ASSERT_EQ(got.exponent, want.exponent) << n << " / 5^" << k;
    }
  }
}

// The quotients whose cut-off fraction is nearest one half, 1 / 5^k or
// 1 - 1 / 5^k: where the product with the rounded-up reciprocal is closest
// to rounding the wrong way or to a wrong whole part. n * 2^s mod 5^k is
// set to (5^k - 1) / 2, (5^k + 1) / 2, 1 or 5^k - 1 for the shifts s that
// RoundedQuotientByPowerOfFive can use, and n runs over several bit
// lengths (up to 2^64 - 1) in steps of 5^k.
TEST(RoundedQuotient, NearestToHalfAndToWholeNumbers) {
  std::mt19937_64 rng(20270103);
  for (int k = 1; k <= kLargestExactPowerOfTen; ++k) {
    const std::uint64_t d = kPowersOfFive[static_cast<std::size_t>(k)];
    const auto mulMod = [d](std::uint64_t a, std::uint64_t b) {
      return static_cast<std::uint64_t>(static_cast<unsigned __int128>(a) * b % d);
    };
    const std::uint64_t halfOfTwo = (d + 1) / 2;  // the inverse of 2 modulo d
    int nearHalf = 0;
    const int divisorBits = static_cast<int>(std::bit_width(d));
    for (int bits = 64; bits >= divisorBits + 1; bits -= 3) {
      const std::uint64_t lowest = std::uint64_t{1} << (bits - 1);
      const std::uint64_t span = bits == 64 ? ~lowest : lowest - 1;  // [lowest, lowest + span]
      // The quotient's shift s is 63 + (64 - bits) plus 0 or 1, less the
      // shift of 5^k's own normalisation; the residue of n * 2^s is what
      // matters, so n = c * 2^-s mod d.
      const int divisorShift = 64 - divisorBits;
      for (int extra = 0; extra <= 1; ++extra) {
        const int s = 63 + (64 - bits) + extra - divisorShift;
        std::uint64_t inverseOfPower = 1;
        for (int i = 0; i < s; ++i) inverseOfPower = mulMod(inverseOfPower, halfOfTwo);
        for (const std::uint64_t c : {(d - 1) / 2, (d + 1) / 2, std::uint64_t{1}, d - 1}) {
          const std::uint64_t n0 = mulMod(c, inverseOfPower);
          // The first n = n0 + j d at or above `lowest`, then random steps.
          const std::uint64_t first = lowest + (n0 + d - lowest % d) % d;
          for (int i = 0; i < 20; ++i) {
            const std::uint64_t steps = (span - (first - lowest)) / d;
            const std::uint64_t n = first + (i == 0 ? 0 : rng() % (steps + 1)) * d;
            if (n < lowest || n - lowest > span) continue;
            const RoundedValue got = RoundedQuotientByPowerOfFive(n, k);
            const RoundedValue want = ReferenceQuotient(n, k);
            ASSERT_EQ(got.significand, want.significand) << n << " / 5^" << k;
            ASSERT_EQ(got.exponent, want.exponent) << n << " / 5^" << k;
            // A case as near one half as 5^k allows (the exact quotient
            // fixes the shift that was used).
            const unsigned __int128 wide = static_cast<unsigned __int128>(n) << (-want.exponent);
            const std::uint64_t rem = static_cast<std::uint64_t>(wide % d);
            if (rem == (d - 1) / 2 || rem == (d + 1) / 2) ++nearHalf;
          }
        }
      }
    }
    EXPECT_GT(nearHalf, 20) << "5^" << k;
  }
}

// Products that round up, round to even on a tie, and carry into one more
// bit.
TEST(RoundedProduct, RoundsToNearestEven) {
  const struct {
    std::uint64_t a, b, significand;
    int exponent;
  } cases[] = {
      {6, 1, 0xC000000000000000ULL, -61},
      // (2^64 - 1)^2 = 0xFFFFFFFFFFFFFFFE_0000000000000001: the rest is far
      // below half, so the top 64 bits stay.
      {~0ULL, ~0ULL, 0xFFFFFFFFFFFFFFFEULL, 64},
      // (2^63 + 1) * 3 = 0x1_8000000000000003: 65 bits, the dropped bit is 1
      // with nothing after it (a tie) and the kept 0xC000000000000001 is odd,
      // so it rounds up to even.
      {(1ULL << 63) + 1, 3, 0xC000000000000002ULL, 1},
      // 253921 * 145295143558111 = 2^65 - 1: the kept 64 ones and the tie
      // round up into 2^65, one bit more.
      {253921, 145295143558111ULL, 0x8000000000000000ULL, 2},
  };
  for (const auto& c : cases) {
    const RoundedValue r = RoundedProduct(c.a, c.b);
    EXPECT_EQ(r.significand, c.significand) << c.a << " * " << c.b;
    EXPECT_EQ(r.exponent, c.exponent) << c.a << " * " << c.b;
  }
}

// The product of two normal values agrees with the general rounding, on
// random pairs and on those whose product rounds on a tie or carries.
TEST(RoundedProduct, OfSignificandsMatchesTheGeneralRounding) {
  std::mt19937_64 rng(7);
  constexpr std::uint64_t kTop = 1ULL << 63;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs = {
      {kTop, kTop},    // exact, 127 bits
      {~0ULL, ~0ULL},  // 128 bits, far from a tie
      {kTop + 1, kTop + 1},
      // (2^63 + 1)(2^63 + 2^62) and (2^63 + 3)(2^63 + 2^62): the dropped half
      // is exactly 2^63, a tie, with an odd kept half.
      {kTop + 1, 0xC000000000000000ULL},
      {kTop | 3, 0xC000000000000000ULL},
      {~0ULL, kTop + 1},  // 128 bits, just below a tie
      // (2^63 + 1)(2^64 - 2) = 2^127 - 2: 127 ones, which round up into
      // 2^127, one bit more.
      {kTop + 1, ~0ULL - 1},
  };
  for (int i = 0; i < 100000; ++i) pairs.push_back({rng() | kTop, rng() | kTop});
  for (const auto& [a, b] : pairs) {
    const RoundedValue want = RoundedProduct(a, b);
    // (a * 2^-63) * (b * 2^-63) = significand * 2^(exponent - 63).
    const ExtendedBits got = Multiply(Extended(a, 16383), Extended(b, 16383)).value.Bits();
    ASSERT_EQ(got.significand, want.significand) << a << " * " << b;
    ASSERT_EQ(got.Exponent() - 63, want.exponent - 126) << a << " * " << b;
  }
}

// The formatter cuts its 18 digits by a multiplication with a reciprocal.
// The cases that break a reciprocal one unit short are the exact multiples of
// the divisor (and one below them); the numerators run up to 2^60 - 1, beyond
// every 18-digit number.
TEST(DivideByPowerOfTen, ExactBelow2To60) {
  std::mt19937_64 rng(11);
  constexpr std::uint64_t kLimit = 1ULL << 60;
  for (std::size_t j = 0; j < kPowerOfTenReciprocals.size(); ++j) {
    const std::uint64_t d = kIntegerPowersOfTen[j];
    std::vector<std::uint64_t> xs = {0, 1, kLimit - 1, d - 1, d, d + 1};
    for (int i = 0; i < 2000; ++i) {
      const std::uint64_t x = rng() % kLimit;
      xs.push_back(x);
      const std::uint64_t multiple = x / d * d;
      xs.push_back(multiple);
      if (multiple > 0) xs.push_back(multiple - 1);
    }
    for (const std::uint64_t x : xs) {
      if (x >= kLimit) continue;
      ASSERT_EQ(DivideByPowerOfTen(x, j), x / d) << x << " / 10^" << j;
    }
  }
}

}  // namespace
}  // namespace korvalt
