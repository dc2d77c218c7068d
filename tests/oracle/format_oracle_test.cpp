// SPDX-License-Identifier: MIT
// FormatSignificant against exact decimal arithmetic: the exact value rounded
// to 18 digits (ties to even), then half up to P digits (2..18), laid out by
// the result rules, compared text for text, with "." and ",".
//
// The one difference allowed: the program forms the 18 digits from an
// extended-precision product |v| * 10^(18-E), which can round to the other
// whole number when the exact scaled value lies within the product's own
// error of a half-way point. Such a case is allowed only if the text is then
// exactly the one written from that other whole number; it is counted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/decimal_format.hpp"
#include "core/fpu.hpp"
#include "core/x87.hpp"
#include "core/number_settings.hpp"
#include "tests/core/extended_bits.hpp"
#include "tests/oracle/exact_decimal.hpp"
#include "tests/oracle/oracle_run.hpp"
#include "tests/oracle/reference_text.hpp"

namespace korvalt::oracle {
namespace {

bool ZeroForm(long double v) { return testing::FromLongDouble(v).Bits().BiasedExponent() == 0; }

// A decimal of a few digits near the rounding points of P digits: a 5 (or
// 4, or a run of 9s) in digit P+1, then moved by up to two units in the last
// place of the extended value.
long double NearShortDecimal(Random& r, int precision) {
  std::string digits(1, static_cast<char>('1' + r.Between(0, 8)));
  const int pattern = static_cast<int>(r.Between(0, 3));
  for (int i = 1; i <= precision; ++i) {
    if (pattern == 0)
      digits += '9';
    else
      digits += static_cast<char>('0' + r.Between(0, 9));
  }
  if (pattern == 1) digits.back() = '5';
  if (pattern == 2) digits.back() = '4';
  const int exponent = r.Chance(80) ? static_cast<int>(r.Between(-30, 30))
                                    : static_cast<int>(r.Between(-4900, 4900));
  long double v = NearestExtended(digits, exponent, r.Chance(50));
  for (long step = r.Between(-2, 2); step != 0; step += step > 0 ? -1 : 1) {
    v = std::nextafter(v, step > 0 ? HUGE_VALL : -HUGE_VALL);
  }
  return v;
}

long double MakeValue(Random& r, int precision) {
  const std::uint16_t sign = r.Chance(50) ? 0x8000 : 0;
  const std::uint64_t significand = r.Bits() | (std::uint64_t{1} << 63);
  const long kind = r.Between(0, 99);
  if (kind < 35) {  // anywhere in the normal range
    return FromParts(significand, static_cast<std::uint16_t>(sign | r.Between(1, 0x7FFE)));
  }
  if (kind < 60) {  // around the fixed-notation magnitudes
    return FromParts(significand, static_cast<std::uint16_t>(sign | (16383 + r.Between(-40, 40))));
  }
  if (kind < 97) return NearShortDecimal(r, precision);
  // zero or a denormal
  return FromParts(r.Chance(20) ? 0 : significand >> r.Between(1, 63), sign);
}

std::string Describe(long double v, int precision, char separator) {
  char rest[64];
  std::snprintf(rest, sizeof rest, " (%.21Lg) P %d '%c'", v, precision, separator);
  return HexBits(v) + rest;
}

TEST(FormatOracle, TextsMatchTheExactDecimalDigits) {
  const OracleRun run;
  std::printf("format oracle: %llu cases, seed %llu\n", static_cast<unsigned long long>(run.cases),
              static_cast<unsigned long long>(run.seed));
  Random r(run.seed);
  FailureLog failures, allowedExamples;
  std::uint64_t nearHalfWay = 0;
  std::uint64_t allowedByPrecision[19] = {};
  LoadFpuControlWord(kProgramFpuControlWord);
  for (std::uint64_t i = 0; i < run.cases; ++i) {
    const int precision = static_cast<int>(r.Between(2, 18));
    const char separator = r.Chance(50) ? '.' : ',';
    const long double v = MakeValue(r, precision);
    numberSettings.decimalSeparator = separator;
    const std::string got = FormatSignificant(v, precision);

    std::string expected = "0";
    EighteenDigits exact;
    if (!ZeroForm(v)) {
      exact = ExactEighteenDigits(v);
      expected = ReferenceText(std::signbit(v), exact.digits, exact.exponent, precision, separator);
      nearHalfWay += exact.nearHalfWay;
    }
    if (got == expected) continue;
    if (exact.nearHalfWay &&
        got == ReferenceText(std::signbit(v), exact.alternative, exact.alternativeExponent,
                             precision, separator)) {
      ++allowedByPrecision[precision];
      allowedExamples.Add(Describe(v, precision, separator) + ": exact \"" + expected +
                          "\", product rounding \"" + got + "\"");
      continue;
    }
    failures.Add(Describe(v, precision, separator) + ": expected \"" + expected + "\", got \"" +
                 got + "\"");
  }
  numberSettings.decimalSeparator = '.';
  std::printf(
      "oracle-summary format cases=%llu mismatches=%llu allowed=%llu near-half-way=%llu "
      "seed=%llu\n",
      static_cast<unsigned long long>(run.cases), static_cast<unsigned long long>(failures.Count()),
      static_cast<unsigned long long>(allowedExamples.Count()),
      static_cast<unsigned long long>(nearHalfWay), static_cast<unsigned long long>(run.seed));
  std::printf("allowed differences by P:");
  for (int p = 2; p <= 18; ++p) {
    if (allowedByPrecision[p] != 0) {
      std::printf(" %d:%llu", p, static_cast<unsigned long long>(allowedByPrecision[p]));
    }
  }
  std::printf("\n");
  if (allowedExamples.Count() != 0) {
    std::printf("allowed differences, the first of them:\n%s", allowedExamples.Text().c_str());
  }
  EXPECT_EQ(failures.Count(), 0u) << failures.Text();
}

// The oracle itself, on values whose texts are known independently of it.
TEST(FormatOracle, ReferenceGivesKnownTexts) {
  struct Known {
    const char* digits;
    int exponent;  // value = digits x 10^exponent
    bool negative;
    int precision;
    char separator;
    const char* text;
  };
  const Known known[] = {
      {"12225", -4, false, 4, '.', "1.223"},  // just below 1.2225, 18 digits 1.22250000000000000
      {"10625", -4, false, 4, '.', "1.063"},  // exact tie: half up
      {"10625", -4, true, 4, '.', "-1.063"},    {"19995", -4, false, 4, '.', "2"},
      {"99995", -1, false, 4, '.', "1E4"},      {"99995", -9, false, 4, '.', "0.0001"},
      {"99994", -9, false, 4, '.', "9.999E-5"}, {"12345", -8, false, 4, '.', "0.0001235"},
      {"123456", -1, false, 4, ',', "1,235E4"}, {"15", -11, false, 4, ',', "1,5E-10"},
      {"100", 0, false, 4, '.', "100"},         {"123", 0, false, 2, '.', "1.2E2"},
      {"125", -3, false, 2, '.', "0.13"},       {"602", 21, false, 4, '.', "6.02E23"},
  };
  for (const Known& k : known) {
    const long double v = NearestExtended(k.digits, k.exponent, k.negative);
    const EighteenDigits d = ExactEighteenDigits(v);
    EXPECT_EQ(ReferenceText(k.negative, d.digits, d.exponent, k.precision, k.separator), k.text)
        << k.digits << "e" << k.exponent;
  }
  EXPECT_EQ(NearestExtended("1", -1, false), 0.1L);
  EXPECT_EQ(ExactEighteenDigits(1.0L / 3).digits, 333333333333333333u);
  EXPECT_EQ(ExactEighteenDigits(2.0L / 3).digits, 666666666666666667u);
  EXPECT_EQ(ExactEighteenDigits(NearestExtended("12225", -4, false)).digits, 122250000000000000u);
}

}  // namespace
}  // namespace korvalt::oracle
