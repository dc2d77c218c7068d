#pragma once
// Helpers for comparing extended values bit for bit in tests.
#include <locale.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/extended.hpp"

namespace korvalt::testing {

// The 80 significant bits of an extended value (sign, exponent, significand).
struct ExtendedBits {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;
  bool operator==(const ExtendedBits&) const = default;
};

inline ExtendedBits BitsOf(Extended v) {
  ExtendedBits b;
  unsigned char raw[sizeof(Extended)];
  std::memcpy(raw, &v, sizeof raw);
  std::memcpy(&b.significand, raw, 8);
  std::memcpy(&b.signExponent, raw + 8, 2);
  return b;
}

inline bool SameBits(Extended a, Extended b) { return BitsOf(a) == BitsOf(b); }

// "%La" and the raw bits, for failure messages.
inline std::string Describe(Extended v) {
  char buf[96];
  const ExtendedBits b = BitsOf(v);
  std::snprintf(buf, sizeof buf, "%La [%04x %016llx]", v, b.signExponent,
                static_cast<unsigned long long>(b.significand));
  return buf;
}

// glibc's correctly rounded conversion, always under the C locale.
inline Extended StrtoldC(const char* text) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return strtold_l(text, nullptr, c);
}

}  // namespace korvalt::testing
