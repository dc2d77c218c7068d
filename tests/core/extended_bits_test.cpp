// SPDX-License-Identifier: MIT
// ExtendedBits: reading, classifying and writing the 80 bits of a value.
#include "core/extended_bits.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/long_double.hpp"

namespace korvalt {
namespace {

using Limits = std::numeric_limits<long double>;
using testing::FromLongDouble;
using testing::SameBits;
using testing::ToLongDouble;

// One row per kind of pattern; the boundaries between the kinds are where a
// mask or a shift in the accessors would go wrong.
TEST(ExtendedBits, ClassifiesEveryKindOfPattern) {
  const struct {
    const char* name;
    long double value;
    bool zero, denormal, normal, special, infinity, negative;
    int exponent;  // of a normal value
  } cases[] = {
      {"+0", 0.0L, true, false, false, false, false, false, 0},
      {"-0", -0.0L, true, false, false, false, false, true, 0},
      {"1", 1.0L, false, false, true, false, false, false, 0},
      {"-6", -6.0L, false, false, true, false, false, true, 2},
      {"smallest normal", Limits::min(), false, false, true, false, false, false, -16382},
      {"largest", Limits::max(), false, false, true, false, false, false, 16383},
      {"largest denormal", Limits::min() - Limits::denorm_min(), false, true, false, false, false,
       false, 0},
      {"smallest denormal", -Limits::denorm_min(), false, true, false, false, false, true, 0},
      {"infinity", Limits::infinity(), false, false, false, true, true, false, 0},
      {"NaN", Limits::quiet_NaN(), false, false, false, true, false, false, 0},
  };
  for (const auto& c : cases) {
    const ExtendedBits b = FromLongDouble(c.value).Bits();
    EXPECT_EQ(b.IsZero(), c.zero) << c.name;
    EXPECT_EQ(b.IsDenormal(), c.denormal) << c.name;
    EXPECT_EQ(b.IsNormal(), c.normal) << c.name;
    EXPECT_EQ(b.IsSpecial(), c.special) << c.name;
    EXPECT_EQ(b.IsInfinity(), c.infinity) << c.name;
    EXPECT_EQ(b.IsNegative(), c.negative) << c.name;
    if (c.normal) {
      EXPECT_EQ(b.Exponent(), c.exponent) << c.name;
    }
    EXPECT_TRUE(SameBits(Extended(b), c.value)) << c.name;
  }
  // An unnormal: exponent in range, integer bit clear. Not a normal value.
  EXPECT_FALSE((ExtendedBits{0x4000000000000000ULL, 0x3FFF}).IsNormal());
}

TEST(ExtendedBits, MakeAndHex) {
  // 6 = 0xC000000000000000 * 2^-61.
  const ExtendedBits six = ExtendedBits::Make(false, 0xC000000000000000ULL, -61);
  EXPECT_TRUE(SameBits(Extended(six), 6.0L));
  EXPECT_EQ(six.Hex(), "4001:c000000000000000");
  EXPECT_TRUE(SameBits(Extended(ExtendedBits::Make(true, 0, 0)), -0.0L));
  EXPECT_EQ(FromLongDouble(-Limits::min()).Bits().Hex(), "8001:8000000000000000");

  EXPECT_EQ(ToLongDouble(FromLongDouble(-2.5L)), -2.5L);
}

}  // namespace
}  // namespace korvalt
