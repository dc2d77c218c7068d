// SPDX-License-Identifier: MIT
#pragma once
// Helpers for comparing extended values bit for bit with the x87's own
// long double in tests.
#include <locale.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "core/extended.hpp"
#include "core/extended_bits.hpp"
#include "core/decimal_format.hpp"
#include "core/decimal_parse.hpp"
#include "tests/support/long_double.hpp"

namespace korvalt::testing {

// "%La" and the raw bits, for failure messages.
inline std::string Describe(long double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%La", v);
  return std::string(buf) + " [" + FromLongDouble(v).Bits().Hex() + "]";
}
inline std::string Describe(Extended v) { return Describe(ToLongDouble(v)); }

#ifdef _WIN32
// MinGW-w64's strtold (gdtoa) is correctly rounded as well; the tests never
// move the C library's locale away from "C".
inline long double StrtoldC(const char* text) { return strtold(text, nullptr); }
#else
// glibc's correctly rounded conversion, always under the C locale.
inline long double StrtoldC(const char* text) {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return strtold_l(text, nullptr, c);
}
#endif

// The core's conversions with the x87's long double on the number side.
inline long double ParseToLongDouble(std::string_view text) {
  return ToLongDouble(ParseDecimalText(text));
}

}  // namespace korvalt::testing

namespace korvalt {

inline std::string FormatSignificant(long double value, int precision) {
  return FormatSignificant(testing::FromLongDouble(value), precision);
}

inline DecimalForm MakeDecimalForm(long double value, int precision) noexcept {
  return MakeDecimalForm(testing::FromLongDouble(value), precision);
}

}  // namespace korvalt
