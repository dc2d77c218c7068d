// SPDX-License-Identifier: MIT
// The parser's fused accumulator step, v * 10 + d, against the two general
// operations it stands in for: the same bits and conditions.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/extended_arithmetic.hpp"

namespace korvalt {
namespace {

Rounded TwoSteps(Extended v, unsigned d) {
  const Rounded product = Multiply(v, FromUnsigned(10));
  const Rounded sum = AddSameSign(product.value, FromUnsigned(d));
  return {sum.value, static_cast<Conditions>(product.conditions | sum.conditions)};
}

TEST(MultiplyByTenAndAdd, MatchesMultiplyThenAdd) {
  constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
  std::vector<std::uint64_t> significands = {
      kTop,
      kTop + 1,
      UINT64_MAX,  // the product rounds up into the next binade
      UINT64_MAX - 1,
      0xCCCCCCCCCCCCCCCCu,  // times 10 just below 2^67
      0xCCCCCCCCCCCCCCCDu,  // times 10 just above 2^67
      0xFFFFFFFFFFFFFFF0u,
      0x8000000000000001u,
  };
  std::mt19937_64 rng(20270103);
  for (int i = 0; i < 2000; ++i) significands.push_back(rng() | kTop);
  // Exponents from 60, where the digit lands in the integer part, through
  // every place where it is cut, to the top of the range, where the product
  // overflows.
  std::vector<int> exponents;
  for (int e = 60; e <= 140; ++e) exponents.push_back(e);  // every place of the digit
  for (int e = 16375; e <= 16383; ++e) exponents.push_back(e);
  for (int i = 0; i < 40; ++i) exponents.push_back(60 + static_cast<int>(rng() % 16300));
  for (const std::uint64_t s : significands) {
    for (const int e : exponents) {
      const Extended v(ExtendedBits::Make(false, s, e - 63));
      for (unsigned d = 0; d <= 9; ++d) {
        const Rounded want = TwoSteps(v, d);
        const Rounded got = MultiplyByTenAndAdd(v, d);
        ASSERT_EQ(got.value, want.value) << v.Bits().Hex() << " * 10 + " << d;
        ASSERT_EQ(got.conditions, want.conditions) << v.Bits().Hex() << " * 10 + " << d;
      }
    }
  }
}

}  // namespace
}  // namespace korvalt
