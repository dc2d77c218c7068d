// SPDX-License-Identifier: MIT
// Rounding to nearest, ties to even: which cut-off parts take the kept digits
// up, and the carry of a significand past 2^64 - 1 into its exponent.
#include "core/round_to_nearest.hpp"

#include <gtest/gtest.h>

#include <compare>
#include <cstdint>

namespace korvalt {
namespace {

constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

TEST(RoundToNearest, TiesGoToTheEvenNeighbour) {
  const struct {
    std::uint64_t kept, cutFraction;
    bool up;
  } cases[] = {
      {4, 0, false},          // exact
      {5, 0, false},          // exact, odd
      {4, 1, false},          // just above the kept value
      {4, kHalf - 1, false},  // just below half
      {5, kHalf - 1, false},
      {4, kHalf, false},          // a tie, even: stays
      {5, kHalf, true},           // a tie, odd: up to the even 6
      {UINT64_MAX, kHalf, true},  // odd at the top of the word
      {4, kHalf + 1, true},       // just above half
      {4, UINT64_MAX, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundsUpToEven(c.kept, c.cutFraction), c.up) << c.kept << " + " << c.cutFraction;
  }
}

TEST(RoundToNearest, TheComparisonWithHalfDecides) {
  const struct {
    std::uint64_t kept;
    std::strong_ordering cutToHalf;
    bool up;
  } cases[] = {
      {6, std::strong_ordering::less, false},   {7, std::strong_ordering::less, false},
      {6, std::strong_ordering::equal, false},  {7, std::strong_ordering::equal, true},
      {6, std::strong_ordering::greater, true}, {7, std::strong_ordering::greater, true},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundsUpToEven(c.kept, c.cutToHalf), c.up) << c.kept;
}

TEST(RoundToNearest, ACarryPastTheTopBitMovesTheExponent) {
  const struct {
    std::uint64_t significand;
    int exponent;
    std::uint64_t nextSignificand;
    int nextExponent;
  } cases[] = {
      {kHalf, -3, kHalf + 1, -3},
      {UINT64_MAX - 1, 7, UINT64_MAX, 7},
      {UINT64_MAX, 7, kHalf, 8},  // (2^64 - 1) + 1 = 2^63 * 2^1
      {UINT64_MAX, -16446, kHalf, -16445},
  };
  for (const auto& c : cases) {
    std::uint64_t s = c.significand;
    int e = c.exponent;
    AddUnitInLastPlace(s, e);
    EXPECT_EQ(s, c.nextSignificand) << c.significand;
    EXPECT_EQ(e, c.nextExponent) << c.significand;
  }
}

}  // namespace
}  // namespace korvalt
