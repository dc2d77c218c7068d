// SPDX-License-Identifier: MIT
// The 128-bit products and quotients: the 32-bit-halves code that serves
// processors without unsigned __int128 against exact results, and against
// the compiler's own 128-bit arithmetic where it has it.
#include "core/wide_integer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace korvalt {
namespace {

constexpr std::uint64_t kMax = UINT64_MAX;

TEST(WideInteger, KnownProductsAndQuotients) {
  const struct {
    std::uint64_t a, b;
    U128 product;
  } products[] = {
      {0, kMax, {0, 0}},
      {1, kMax, {0, kMax}},
      {kMax, kMax, {kMax - 1, 1}},  // (2^64 - 1)^2 = 2^128 - 2^65 + 1
      {std::uint64_t{1} << 63, 2, {1, 0}},
      {0x100000001u, 0x100000001u, {1, 0x200000001u}},  // (2^32 + 1)^2 = 2^64 + 2^33 + 1
  };
  for (const auto& c : products) {
    EXPECT_EQ(portable::Multiply(c.a, c.b), c.product) << c.a << " * " << c.b;
    EXPECT_EQ(Multiply64(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
  const struct {
    std::uint64_t hi, lo, d, q, r;
  } quotients[] = {
      {0, 7, 2, 3, 1},
      {1, 0, 3, 0x5555555555555555u, 1},       // 2^64 / 3
      {kMax - 1, kMax, kMax, kMax, kMax - 1},  // (2^128 - 2^64 - 1) / (2^64 - 1)
      {0x7FFFFFFFFFFFFFFFu, kMax, std::uint64_t{1} << 63, kMax, (std::uint64_t{1} << 63) - 1},
      {0, 12345, 1, 12345, 0},
      {4, 0, 5, 0xCCCCCCCCCCCCCCCCu, 4},  // 4 * 2^64 / 5
  };
  for (const auto& c : quotients) {
    const QuotientAndRemainder p = portable::Divide(c.hi, c.lo, c.d);
    EXPECT_EQ(p.quotient, c.q) << c.hi << ":" << c.lo << " / " << c.d;
    EXPECT_EQ(p.remainder, c.r) << c.hi << ":" << c.lo << " / " << c.d;
    const QuotientAndRemainder n = Divide128(c.hi, c.lo, c.d);
    EXPECT_EQ(n.quotient, c.q);
    EXPECT_EQ(n.remainder, c.r);
  }
}

// Random operands, and the ones where a quotient digit estimate of the
// schoolbook division needs its corrections: divisors with a small top
// half, dividends just below a multiple.
TEST(WideInteger, PortableAgreesWithTheDefinitionOnRandomOperands) {
  std::mt19937_64 rng(20261225);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t a = rng() >> (rng() % 64), b = rng() >> (rng() % 64);
    const U128 p = portable::Multiply(a, b);
    // Checked modulo 2^64 and through the division it implies.
    ASSERT_EQ(p.lo, a * b);
    if (b != 0) {
      const QuotientAndRemainder q = portable::Divide(p.hi, p.lo, b);
      ASSERT_EQ(q.quotient, a) << a << " * " << b;
      ASSERT_EQ(q.remainder, 0u);
    }
    std::uint64_t d = rng() | 1;
    if (i % 3 == 0) d = (d >> 32) | (std::uint64_t{1} << 32);  // small top half
    const std::uint64_t hi = rng() % d;
    const std::uint64_t lo = rng();
    const QuotientAndRemainder q = portable::Divide(hi, lo, d);
    // q * d + r reconstructs the dividend, r < d.
    ASSERT_LT(q.remainder, d);
    U128 back = portable::Multiply(q.quotient, d);
    const std::uint64_t low = back.lo + q.remainder;
    back.hi += low < back.lo ? 1 : 0;
    back.lo = low;
    ASSERT_EQ(back, (U128{hi, lo})) << hi << ":" << lo << " / " << d;
    if constexpr (kHasNativeInt128) {
      const QuotientAndRemainder n = Divide128(hi, lo, d);
      ASSERT_EQ(q.quotient, n.quotient);
      ASSERT_EQ(q.remainder, n.remainder);
      ASSERT_EQ(p, Multiply64(a, b));
    }
  }
}

TEST(WideInteger, ShiftsKeepTheStickyBit) {
  const U128 x{0x8000000000000000u, 1};
  EXPECT_EQ(ShiftRightSticky(x, 0), x);
  EXPECT_EQ(ShiftRightSticky(x, 1), (U128{0x4000000000000000u, 1}));
  EXPECT_EQ(ShiftRightSticky(x, 64), (U128{0, 0x8000000000000001u}));
  EXPECT_EQ(ShiftRightSticky(x, 127), (U128{0, 1}));
  EXPECT_EQ(ShiftRightSticky(x, 128), (U128{0, 1}));
  EXPECT_EQ(ShiftRightSticky(x, 5000), (U128{0, 1}));
  EXPECT_EQ(ShiftRightSticky(U128{}, 70), U128{});
  EXPECT_EQ(ShiftRightSticky(U128{0, 2}, 1), (U128{0, 1}));  // exact: no sticky
  EXPECT_EQ(ShiftLeft(U128{0, 1}, 127), (U128{0x8000000000000000u, 0}));
  EXPECT_EQ(ShiftLeft(U128{1, 0x8000000000000000u}, 1), (U128{3, 0}));
}

}  // namespace
}  // namespace korvalt
