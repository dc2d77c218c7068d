// SPDX-License-Identifier: MIT
#pragma once
// Every number in Korvalt is an 80-bit extended value: sign, 15-bit
// exponent, 64-bit significand, the format of the x87 unit. Extended holds
// one as its bits; the arithmetic on it (core/extended_arithmetic.hpp) is
// integer code that gives, bit for bit, what the x87 gives at 64-bit
// precision with rounding to nearest, on any processor.
#include <cstdint>

#include "core/extended_bits.hpp"

namespace korvalt {

class Extended {
 public:
  constexpr Extended() noexcept = default;  // +0
  constexpr explicit Extended(ExtendedBits bits) noexcept
      : significand_(bits.significand), signExponent_(bits.signExponent) {}
  constexpr Extended(std::uint64_t significand, std::uint16_t signExponent) noexcept
      : significand_(significand), signExponent_(signExponent) {}

  constexpr ExtendedBits Bits() const noexcept {
    return {significand_, static_cast<std::uint16_t>(signExponent_)};
  }

  // The same bits, so +0 and -0 differ and a NaN equals itself: the test of
  // "the same value" that this program's results are held to.
  constexpr bool operator==(const Extended&) const = default;

 private:
  // Both fields are whole 64-bit words: a value is stored and loaded as two
  // words, never as a word and a half-word followed by a wider copy, which
  // a processor cannot serve from its store buffer and waits for.
  std::uint64_t significand_ = 0;
  std::uint64_t signExponent_ = 0;  // the 16 bits of ExtendedBits::signExponent
};

}  // namespace korvalt
