// SPDX-License-Identifier: MIT
// ParseDecimalText against exact decimal arithmetic: for texts of at most 19
// significant digits with a combined exponent from -27 to 27 the digits and
// the power of ten are exact, so the result must be the extended value
// nearest to the decimal number (ties to even), bit for bit, sign of zero
// included. The texts vary in everything the form allows: sign, leading
// zeros, separator ("." or ",") anywhere or absent, "e"/"E" with or without
// sign and leading zeros, surrounding spaces.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/decimal_parse.hpp"
#include "core/errors.hpp"
#include "core/fpu.hpp"
#include "core/x87.hpp"
#include "core/number_settings.hpp"
#include "tests/core/extended_bits.hpp"
#include "tests/oracle/exact_decimal.hpp"
#include "tests/oracle/oracle_run.hpp"

namespace korvalt::oracle {
namespace {

struct ParseCase {
  std::string text;
  std::string digits;  // significant digits (none for zero)
  int exponent = 0;    // combined exponent
  bool negative = false;
  char separator = '.';
};

char RandomDigit(Random& r, int style) {
  switch (style) {
    case 0: return r.Chance(80) ? '9' : static_cast<char>('0' + r.Between(0, 9));
    case 1: return r.Chance(80) ? '0' : static_cast<char>('0' + r.Between(0, 9));
    default: return static_cast<char>('0' + r.Between(0, 9));
  }
}

ParseCase MakeCase(Random& r) {
  ParseCase c;
  c.separator = r.Chance(50) ? '.' : ',';
  const int style = static_cast<int>(r.Between(0, 9));
  const int count = static_cast<int>(r.Between(0, 19));
  for (int i = 0; i < count; ++i) {
    c.digits += i == 0 ? static_cast<char>('1' + r.Between(0, 8)) : RandomDigit(r, style);
  }
  const std::string all = std::string(static_cast<std::size_t>(r.Between(0, 3)), '0') + c.digits;
  c.exponent = static_cast<int>(r.Between(-27, 27));

  const bool withSeparator = all.empty() || r.Chance(85);
  const auto point = withSeparator
                         ? static_cast<std::size_t>(r.Between(0, static_cast<long>(all.size())))
                         : all.size();
  const int fraction = static_cast<int>(all.size() - point);
  const int x = c.exponent + fraction;  // the exponent value to write

  if (r.Chance(10)) c.text.append(static_cast<std::size_t>(r.Between(1, 2)), ' ');
  switch (r.Between(0, 2)) {
    case 0: break;
    case 1: c.text += '+'; break;
    default:
      c.text += '-';
      c.negative = true;
      break;
  }
  c.text += all.substr(0, point);
  if (withSeparator) c.text += c.separator + all.substr(point);
  if (x != 0 || r.Chance(20)) {
    c.text += r.Chance(50) ? 'e' : 'E';
    if (x < 0)
      c.text += '-';
    else if (r.Chance(30))
      c.text += '+';
    c.text.append(static_cast<std::size_t>(r.Chance(10) ? r.Between(1, 2) : 0), '0');
    if (x != 0 || r.Chance(50)) c.text += std::to_string(x < 0 ? -x : x);
  }
  if (r.Chance(10)) c.text.append(static_cast<std::size_t>(r.Between(1, 2)), ' ');
  return c;
}

TEST(ParseOracle, ShortTextsGiveTheNearestExtendedValue) {
  const OracleRun run;
  std::printf("parse oracle: %llu cases, seed %llu\n", static_cast<unsigned long long>(run.cases),
              static_cast<unsigned long long>(run.seed));
  Random r(run.seed);
  FailureLog failures;
  LoadFpuControlWord(kProgramFpuControlWord);
  for (std::uint64_t i = 0; i < run.cases; ++i) {
    const ParseCase c = MakeCase(r);
    const long double expected = NearestExtended(c.digits, c.exponent, c.negative);
    numberSettings.decimalSeparator = c.separator;
    std::string got;
    try {
      const long double v = testing::ParseToLongDouble(c.text);
      if (!testing::SameBits(v, expected)) got = HexBits(v);
    } catch (const EConvertError& e) {
      got = "EConvertError " + e.Message();
    }
    if (!got.empty()) {
      failures.Add("'" + c.text + "' (separator '" + c.separator + "'): expected " +
                   HexBits(expected) + ", got " + got);
    }
  }
  numberSettings.decimalSeparator = '.';
  std::printf("oracle-summary parse cases=%llu mismatches=%llu allowed=0 seed=%llu\n",
              static_cast<unsigned long long>(run.cases),
              static_cast<unsigned long long>(failures.Count()),
              static_cast<unsigned long long>(run.seed));
  EXPECT_EQ(failures.Count(), 0u) << failures.Text();
}

}  // namespace
}  // namespace korvalt::oracle
