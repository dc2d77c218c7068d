// SPDX-License-Identifier: MIT
#pragma once
// Rounding to nearest, ties to even, in the words every conversion and
// operation of the core uses: a result is cut to the digits it keeps, and the
// part cut off decides whether the kept digits go up by one unit in their
// last place.
#include <compare>
#include <cstdint>

namespace korvalt {

// Whether the kept digits `kept` go up by one, from how the part cut off
// compares with half a unit in their last place: above half, or exactly half
// with an odd last digit (so that the result is even).
constexpr bool RoundsUpToEven(std::uint64_t kept, std::strong_ordering cutToHalf) noexcept {
  return cutToHalf > 0 || (cutToHalf == 0 && (kept & 1) != 0);
}

// The same for a part cut off that is held as a 64-bit fraction of a unit in
// the last place (its top bit is worth one half).
constexpr bool RoundsUpToEven(std::uint64_t kept, std::uint64_t cutFraction) noexcept {
  return RoundsUpToEven(kept, cutFraction <=> std::uint64_t{1} << 63);
}

// significand * 2^exponent plus one unit in the significand's last place, for
// a significand with its top bit set: past 2^64 - 1 it carries into the
// exponent, and the significand becomes 2^63 one binade up.
template <class Exponent>
constexpr void AddUnitInLastPlace(std::uint64_t& significand, Exponent& exponent) noexcept {
  if (++significand == 0) {
    significand = std::uint64_t{1} << 63;
    ++exponent;
  }
}

}  // namespace korvalt
