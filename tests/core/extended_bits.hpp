#pragma once
// Helpers for comparing extended values bit for bit in tests.
#include <locale.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "core/extended.hpp"
#include "core/extended_bits.hpp"

namespace korvalt::testing {

using ::korvalt::BitsOf;
using ::korvalt::SameBits;

// "%La" and the raw bits, for failure messages.
inline std::string Describe(Extended v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%La", v);
  return std::string(buf) + " [" + BitsOf(v).Hex() + "]";
}

#ifdef _WIN32
// MinGW-w64's strtold (gdtoa) is correctly rounded as well; the tests never
// move the C library's locale away from "C".
inline Extended StrtoldC(const char* text) { return strtold(text, nullptr); }
#else
// glibc's correctly rounded conversion, always under the C locale.
inline Extended StrtoldC(const char* text) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return strtold_l(text, nullptr, c);
}
#endif

}  // namespace korvalt::testing
