// SPDX-License-Identifier: MIT
// The decimal exponent of each power of two of the extended range, against
// exact powers of two and ten.
#include "core/powers_of_ten.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace korvalt {
namespace {

// A natural number in 32-bit words, least significant first: only what the
// exact comparison of powers needs.
class Natural {
 public:
  explicit Natural(std::uint32_t n) : words_{n} {}

  void Multiply(std::uint32_t f) {
    std::uint64_t carry = 0;
    for (std::uint32_t& w : words_) {
      const std::uint64_t t = std::uint64_t{w} * f + carry;
      w = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) words_.push_back(static_cast<std::uint32_t>(carry));
  }

  friend bool operator<(const Natural& a, const Natural& b) {
    if (a.words_.size() != b.words_.size()) return a.words_.size() < b.words_.size();
    for (std::size_t i = a.words_.size(); i-- > 0;) {
      if (a.words_[i] != b.words_[i]) return a.words_[i] < b.words_[i];
    }
    return false;
  }

 private:
  std::vector<std::uint32_t> words_;  // no leading zero words
};

// The binary exponents of the extended range: from the smallest denormal,
// 2^-16445, to the largest binade, 2^16383.
constexpr int kLowestBinaryExponent = -16445;
constexpr int kHighestBinaryExponent = 16383;

TEST(FloorLog10OfPowerOfTwo, EveryNonNegativeExponent) {
  // k = floor(b log10 2) is the k with 10^k <= 2^b < 10^(k+1).
  Natural power(1);     // 2^b
  Natural nextTen(10);  // 10^(k+1)
  int k = 0;
  int wrong = 0;
  for (int b = 0; b <= kHighestBinaryExponent; ++b) {
    while (!(power < nextTen)) {
      nextTen.Multiply(10);
      ++k;
    }
    if (FloorLog10OfPowerOfTwo(b) != k && ++wrong <= 10) {
      ADD_FAILURE() << "2^" << b << ": " << FloorLog10OfPowerOfTwo(b) << ", exactly " << k;
    }
    power.Multiply(2);
  }
  EXPECT_EQ(wrong, 0);
}

TEST(FloorLog10OfPowerOfTwo, EveryNegativeExponent) {
  // For b = -m, floor(-m log10 2) = -j with j the least j where 10^j >= 2^m.
  Natural power(2);  // 2^m
  Natural ten(1);    // 10^j
  int j = 0;
  int wrong = 0;
  for (int m = 1; m <= -kLowestBinaryExponent; ++m) {
    while (ten < power) {
      ten.Multiply(10);
      ++j;
    }
    if (FloorLog10OfPowerOfTwo(-m) != -j && ++wrong <= 10) {
      ADD_FAILURE() << "2^-" << m << ": " << FloorLog10OfPowerOfTwo(-m) << ", exactly " << -j;
    }
    power.Multiply(2);
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace korvalt
