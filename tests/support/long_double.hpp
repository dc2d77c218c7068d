// SPDX-License-Identifier: MIT
#pragma once
// The bridge between Extended and the x87's own long double, for the tests,
// fuzzers, oracles and benchmarks that hold the integer arithmetic to the
// x87 unit. Only where long double is the x87 80-bit type (x86 with GCC or
// Clang, MinGW-w64): the first ten bytes of the value are its significand
// and its sign and exponent, little-endian.
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/extended.hpp"

#if !(defined(__x86_64__) || defined(__i386__))
#error "tests/support/long_double.hpp needs the x87's long double"
#endif
static_assert(std::numeric_limits<long double>::digits == 64);

namespace korvalt::testing {

inline Extended FromLongDouble(long double value) noexcept {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &value, 8);
  std::memcpy(&bits.signExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
  return Extended(bits);
}

inline long double ToLongDouble(Extended value) noexcept {
  unsigned char raw[sizeof(long double)] = {};
  const ExtendedBits bits = value.Bits();
  std::memcpy(raw, &bits.significand, 8);
  std::memcpy(raw + 8, &bits.signExponent, 2);
  long double out;
  std::memcpy(&out, raw, sizeof out);
  return out;
}

// The same value, bit for bit (so -0 differs from +0).
inline bool SameBits(long double a, long double b) noexcept {
  return FromLongDouble(a) == FromLongDouble(b);
}
inline bool SameBits(Extended a, long double b) noexcept { return a == FromLongDouble(b); }
inline bool SameBits(long double a, Extended b) noexcept { return FromLongDouble(a) == b; }
inline bool SameBits(Extended a, Extended b) noexcept { return a == b; }

}  // namespace korvalt::testing
