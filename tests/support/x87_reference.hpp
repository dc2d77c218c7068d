// SPDX-License-Identifier: MIT
#pragma once
// The number conversions and the products as the x87 unit computes them by
// the plain algorithm, in long double, under every exception masked, 64-bit
// precision and rounding to nearest: the reference that the fuzz targets
// and the golden results hold the core to. x86 only.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/decimal_format.hpp"
#include "core/fpu.hpp"
#include "core/x87.hpp"
#include "tests/support/long_double.hpp"

namespace korvalt::testing {

inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The text read by the rules of the accepted form, without any arithmetic.
struct Shape {
  bool inForm = false;          // sign, digits, separator, exponent, spaces as allowed
  bool exponentTooBig = false;  // exponent value above 4999
  bool negative = false;
  std::string digits;         // integer and fraction digits, leading zeros removed
  long combinedExponent = 0;  // exponent value minus the count of fraction digits
};

inline Shape ReadShape(std::string_view t, char separator) {
  Shape s;
  std::size_t i = 0;
  const std::size_t n = t.size();
  while (i < n && t[i] == ' ') ++i;
  if (i == n) return s;
  if (t[i] == '+' || t[i] == '-') s.negative = t[i++] == '-';
  bool consumed = false;
  std::string all;
  while (i < n && IsDecimalDigit(t[i])) all += t[i++], consumed = true;
  long fraction = 0;
  if (i < n && t[i] == separator) {
    ++i;
    consumed = true;
    while (i < n && IsDecimalDigit(t[i])) all += t[i++], ++fraction;
  }
  if (!consumed) return s;
  long exponent = 0;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < n && (t[i] == '+' || t[i] == '-')) expNegative = t[i++] == '-';
    while (i < n && IsDecimalDigit(t[i])) {
      exponent = exponent * 10 + (t[i++] - '0');
      if (exponent > 4999) {
        s.exponentTooBig = true;
        exponent = 4999;  // keeps the number small; the text is rejected anyway
      }
    }
    if (expNegative) exponent = -exponent;
  }
  while (i < n && t[i] == ' ') ++i;
  if (i != n) return s;
  s.inForm = true;
  const auto first = all.find_first_not_of('0');
  s.digits = first == std::string::npos ? std::string() : all.substr(first);
  s.combinedExponent = exponent - fraction;
  return s;
}

// The plain algorithm, in the harness mode (all masked, 64-bit, nearest).
struct Reference {
  bool accepted = false;
  long double value = 0;
};

inline Reference ReferenceConvert(const Shape& s) {
  static const long double kSmall[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
  static const long double kLarge[10] = {1e8L,   1e16L,  1e32L,   1e64L,   1e128L,
                                         1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};
  LoadFpuControlWord(0x037F);
  ClearFpuExceptions();
  volatile long double v = 0;  // every step rounded to the extended format
  for (const char c : s.digits) {
    v = v * 10;
    v = v + (c - '0');
  }
  long e = s.combinedExponent;
  if (e > 4096) {
    v = v * kLarge[9];
    e -= 4096;
  } else if (e < -4096) {
    v = v / kLarge[9];
    e += 4096;
  }
  bool factorOverflow = false;
  if (e != 0) {
    const unsigned long a = static_cast<unsigned long>(e < 0 ? -e : e);
    if (a / 8 >= 1024) {
      factorOverflow = true;
    } else {
      volatile long double p = kSmall[a % 8];
      for (unsigned long k = 0, bits = a / 8; bits != 0; ++k, bits >>= 1) {
        if (bits & 1) p = p * kLarge[k];
      }
      v = e > 0 ? v * p : v / p;
    }
  }
  if (s.negative) v = -v;
  const std::uint16_t sw = ReadFpuStatusWord();
  ClearFpuExceptions();
  return {!factorOverflow && (sw & (kFpuFlagOverflow | kFpuFlagInvalid)) == 0, v};
}

// Stage 1 of the formatting on the x87: |v| scaled by 10^(18 - E) with the
// rounded powers of the tables, rounded to a whole number, E corrected until
// the whole number lies in [10^17, 10^18], then cut to P digits half up.
inline DecimalForm ReferenceDecimalForm(long double value, int precision) {
  const int p = precision < 2 ? 2 : precision > 18 ? 18 : precision;
  DecimalForm form;
  const ExtendedBits bits = FromLongDouble(value).Bits();
  if (!bits.IsNormal()) return form;
  LoadFpuControlWord(0x037F);
  const auto power = [](int a) {
    static const long double kLarge[10] = {1e8L,   1e16L,  1e32L,   1e64L,   1e128L,
                                           1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};
    volatile long double r = 1;
    for (int i = 0; i < a % 8; ++i) r = r * 10;
    for (int k = 0, b = a / 8; b != 0; ++k, b >>= 1) {
      if (b & 1) r = r * kLarge[k];
    }
    return static_cast<long double>(r);
  };
  const long double magnitude = value < 0 ? -value : value;
  const int b = bits.Exponent();
  int e = static_cast<int>((static_cast<std::int64_t>(b) * 646456993) >> 31) + 1;
  volatile long double m = 0;
  for (int pass = 0; pass < 3; ++pass) {
    const int s = 18 - e;
    volatile long double scaled = magnitude;
    if (s < 0) {
      scaled = scaled / power(-s);
    } else {
      int t = s;
      if (t > 4096) {
        scaled = scaled * 1e4096L;
        t -= 4096;
      }
      scaled = scaled * power(t);
    }
    m = X87RoundToWhole(scaled);
    if (m < 1e17L) {
      --e;
    } else if (m > 1e18L) {
      ++e;
    } else {
      break;
    }
  }
  if (!(m >= 1e17L)) m = 1e17L;
  if (!(m <= 1e18L)) m = 1e18L;
  auto digits = static_cast<std::uint64_t>(X87WholeToInteger(m));
  ClearFpuExceptions();
  if (digits == 1000000000000000000u) {
    digits = 100000000000000000u;
    ++e;
  }
  std::uint64_t scale = 1;
  for (int i = 0; i < 17 - p; ++i) scale *= 10;
  if (p < 18) {
    digits /= scale;
    const std::uint64_t next = digits % 10;
    digits /= 10;
    std::uint64_t limit = 1;
    for (int i = 0; i < p; ++i) limit *= 10;
    if (next >= 5 && ++digits == limit) {
      digits = limit / 10;
      ++e;
    }
  }
  for (int i = p - 1; i >= 0; --i) {
    form.digits[i] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  int count = p;
  while (form.digits[count - 1] == '0') form.digits[--count] = '\0';
  form.count = static_cast<std::uint8_t>(count);
  form.exponent = static_cast<std::int16_t>(e);
  form.negative = bits.IsNegative();
  return form;
}

}  // namespace korvalt::testing
