// SPDX-License-Identifier: MIT
// MakeDecimalForm, LayoutDecimalForm and FormatSignificant: the digits, the
// rounding, the notation and the floating-point state left behind.
#include "core/decimal_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/decimal_parse.hpp"
#include "core/errors.hpp"
#include "core/fpu.hpp"
#include "core/x87.hpp"
#include "core/number_settings.hpp"
#include "core/powers_of_ten.hpp"
#include "tests/core/extended_bits.hpp"
#include "tests/core/program_mode_fixture.hpp"
#include "tests/support/x87_reference.hpp"

namespace korvalt {
namespace {

using testing::Describe;
using testing::StrtoldC;

using Limits = std::numeric_limits<long double>;

class FormatTest : public testing::ProgramModeTest {};

struct FormatCase {
  long double value;
  int precision;
  const char* text;
};

void CheckFormats(const FormatCase* begin, const FormatCase* end) {
  for (const FormatCase* c = begin; c != end; ++c) {
    EXPECT_EQ(FormatSignificant(c->value, c->precision), c->text)
        << Describe(c->value) << " P=" << c->precision;
  }
}

// The extended value nearest to a decimal text.
long double Near(const char* text) { return StrtoldC(text); }

TEST_F(FormatTest, FourDigits) {
  const FormatCase cases[] = {
      {0.0L, 4, "0"},
      {-0.0L, 4, "0"},
      {Near("0.5657"), 4, "0.5657"},
      {Near("0.8"), 4, "0.8"},
      {2.5L, 4, "2.5"},
      {Near("1.2345"), 4, "1.235"},
      {Near("1.2225"), 4, "1.223"},  // just below 1.2225, 18 digits say ...2250000
      {1.0625L, 4, "1.063"},         // exact tie in base 2: half up, not to even
      {Near("1.9995"), 4, "2"},
      {Near("9.9996"), 4, "10"},
      {100.0L, 4, "100"},
      {1234.5L, 4, "1235"},
      {Near("9999.4"), 4, "9999"},
      {9999.5L, 4, "1E4"},
      {Near("12345.6"), 4, "1.235E4"},
      {Near("6.02E23"), 4, "6.02E23"},
      {Near("0.001"), 4, "0.001"},
      {Near("0.0001"), 4, "0.0001"},
      {Near("0.00012345"), 4, "0.0001235"},
      {Near("0.000099995"), 4, "0.0001"},
      {Near("0.000099994"), 4, "9.999E-5"},
      {Near("0.00001"), 4, "1E-5"},
      {Near("1.5E-10"), 4, "1.5E-10"},
      {Near("1E-300"), 4, "1E-300"},
      {-2.5L, 4, "-2.5"},
      {-1.0625L, 4, "-1.063"},
      {-9999.5L, 4, "-1E4"},
      {Limits::max(), 4, "1.19E4932"},
      {-Limits::min(), 4, "-3.362E-4932"},
      {Limits::min(), 4, "3.362E-4932"},
      {Limits::denorm_min(), 4, "0"},
      {-Limits::denorm_min(), 4, "0"},
      {Limits::min() / 2, 4, "0"},
      {Near("1.90918830920367"), 4, "1.909"},
      {Near("2.7"), 4, "2.7"},
      {std::nextafter(2.7L, 3.0L), 4, "2.7"},
      {std::nextafter(2.7L, 0.0L), 4, "2.7"},
      {Near("0.565685"), 4, "0.5657"},
      {1e4L, 4, "1E4"},
      {1e5L, 4, "1E5"},
      {Near("0.12"), 4, "0.12"},
      {10.0L, 4, "10"},
      {1.0L, 4, "1"},
      {Near("1E4931"), 4, "1E4931"},
      {Near("1E-4931"), 4, "1E-4931"},
  };
  CheckFormats(std::begin(cases), std::end(cases));
}

TEST_F(FormatTest, CommaSeparator) {
  numberSettings.decimalSeparator = ',';
  const FormatCase cases[] = {
      {Near("0.5657"), 4, "0,5657"},
      {Near("12345.6"), 4, "1,235E4"},
      {Near("1.5E-10"), 4, "1,5E-10"},
      {100.0L, 4, "100"},
      {0.0L, 4, "0"},
  };
  CheckFormats(std::begin(cases), std::end(cases));
}

TEST_F(FormatTest, OtherDigitCounts) {
  const FormatCase cases[] = {
      {123.0L, 2, "1.2E2"},
      {99.5L, 2, "1E2"},
      {1.25L, 2, "1.3"},
      {0.125L, 2, "0.13"},
      {1.25L, 1, "1.3"},  // counts below 2 are 2
      {1.25L, 0, "1.3"},
      {1.25L, -7, "1.3"},
      {Near("0.001"), 2, "0.001"},
      {1.0L / 3, 18, "0.333333333333333333"},
      {2.0L / 3, 18, "0.666666666666666667"},
      {2.0L / 3, 19, "0.666666666666666667"},  // counts above 18 are 18
      {2.0L / 3, 1000, "0.666666666666666667"},
      {2.0L / 3, 17, "0.66666666666666667"},
      // The 18-digit integer rounds ties to even.
      {123456789012345678.5L, 18, "123456789012345678"},
      {123456789012345677.5L, 18, "123456789012345678"},
      {123456789012345678.5L, 17, "1.2345678901234568E17"},
      // Rounding to 18 digits reaches 10^18: the form becomes 10^17, one
      // place higher.
      {std::nextafter(100.0L, 0.0L), 18, "100"},
      {std::nextafter(1.0L, 0.0L), 18, "1"},
      {std::nextafter(1.0L, 0.0L), 4, "1"},
      {std::nextafter(1e-4L, 0.0L), 18, "0.0001"},
      // At the ends of the range the 18th digit may differ from the exact
      // rounding (the scaling factor is a product of rounded powers); the
      // 17 digits above it may not.
      {Limits::max(), 17, "1.1897314953572318E4932"},
      {-Limits::min(), 17, "-3.3621031431120935E-4932"},
  };
  CheckFormats(std::begin(cases), std::end(cases));
}

TEST_F(FormatTest, DecimalFormFields) {
  const struct {
    long double value;
    int precision;
    int exponent;
    bool negative;
    std::string digits;
  } cases[] = {
      {0.5L, 4, 0, false, "5"},
      {Near("0.0005"), 4, -3, false, "5"},
      {1234.0L, 4, 4, false, "1234"},
      {-1234.0L, 2, 4, true, "12"},
      {Near("9.9996"), 4, 2, false, "1"},
      {-0.0L, 4, 0, false, ""},
      {Limits::min() / 4, 4, 0, false, ""},
  };
  for (const auto& c : cases) {
    const DecimalForm f = MakeDecimalForm(c.value, c.precision);
    EXPECT_EQ(f.exponent, c.exponent) << Describe(c.value);
    EXPECT_EQ(f.negative, c.negative) << Describe(c.value);
    EXPECT_EQ(std::string(f.digits, f.count), c.digits) << Describe(c.value);
  }
}

TEST_F(FormatTest, LayoutOfHandMadeForms) {
  auto form = [](int exponent, bool negative, const char* digits) {
    DecimalForm f;
    f.exponent = static_cast<std::int16_t>(exponent);
    f.negative = negative;
    f.count = static_cast<std::uint8_t>(std::char_traits<char>::length(digits));
    for (int i = 0; i < f.count; ++i) f.digits[i] = digits[i];
    return f;
  };
  EXPECT_EQ(LayoutDecimalForm(form(4, false, "1"), 4, '.'), "1000");
  EXPECT_EQ(LayoutDecimalForm(form(5, false, "1"), 4, '.'), "1E4");
  EXPECT_EQ(LayoutDecimalForm(form(2, true, "125"), 4, ','), "-12,5");
  EXPECT_EQ(LayoutDecimalForm(form(-3, false, "12"), 4, '.'), "0.00012");
  EXPECT_EQ(LayoutDecimalForm(form(-4, false, "12"), 4, '.'), "1.2E-5");
  EXPECT_EQ(LayoutDecimalForm(form(4933, true, "1234"), 4, '.'), "-1.234E4932");
  EXPECT_EQ(LayoutDecimalForm(form(1, false, "1"), 1, '.'), "1");
  EXPECT_EQ(LayoutDecimalForm(form(3, false, "1"), 1, '.'), "1E2");  // P taken as 2
  EXPECT_EQ(LayoutDecimalForm(form(0, false, ""), 4, '.'), "0");
}

TEST_F(FormatTest, InfinityAndNanHaveTexts) {
  EXPECT_EQ(FormatSignificant(Limits::infinity(), 4), "INF");
  EXPECT_EQ(FormatSignificant(-Limits::infinity(), 4), "-INF");
  EXPECT_EQ(FormatSignificant(Limits::quiet_NaN(), 4), "NAN");
  EXPECT_EQ(FormatSignificant(-Limits::quiet_NaN(), 4), "NAN");
  EXPECT_EQ(ReadFpuStatusWord() & kFpuAllFlags, 0);
}

// The digits and exponent of glibc's correctly rounded "%.*Le".
std::pair<std::string, int> GlibcDigits(long double magnitude, int precision) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*Le", precision - 1, magnitude);
  std::string digits;
  const char* p = buf;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return {digits, std::atoi(p + 1) + 1};
}

TEST_F(FormatTest, AgreesWithGlibcAcrossTheWholeRange) {
  // Random normal values of every exponent. For P up to 12 the half-up rule
  // on 18 digits and glibc's exact rounding differ only where digits P+1 to
  // 18 are within a few units of a tie, which random values do not hit.
  // Half of them within 2^+-200, where the digits are found in integer
  // arithmetic (magnitudes of about 1E-10 to 1E45) or, just outside, by the
  // x87.
  std::mt19937_64 rng(20261222);
  for (int i = 0; i < 40000; ++i) {
    const std::uint64_t significand = rng() | (1ULL << 63);
    const auto signExponent =
        static_cast<std::uint16_t>(i % 2 == 0 ? 1 + rng() % 0x7FFE : 16383 - 200 + rng() % 401);
    const long double v = testing::ToLongDouble(Extended(significand, signExponent));
    const int precision = 2 + static_cast<int>(rng() % 11);

    const DecimalForm f = MakeDecimalForm(v, precision);
    const auto [digits, exponent] = GlibcDigits(v, precision);
    ASSERT_EQ(std::string(f.digits, f.count), digits) << Describe(v) << " P=" << precision;
    ASSERT_EQ(f.exponent, exponent) << Describe(v) << " P=" << precision;
  }
}

// Where a power of ten lies decides E, and the values next to one are where
// a wrong E, or a wrong correction of it, shows: at 4 and 18 digits, the
// values within four units in the last place of each power of ten of the
// range, and those at 2^j units from it within its binade, have the x87's
// decimal form and text.
TEST_F(FormatTest, NearEveryPowerOfTenAgreesWithTheX87) {
  const auto check = [](long double v) {
    for (const int precision : {4, 18}) {
      const DecimalForm ours = MakeDecimalForm(v, precision);
      const DecimalForm x87 = testing::ReferenceDecimalForm(v, precision);
      ASSERT_EQ(std::string(ours.digits, ours.count), std::string(x87.digits, x87.count))
          << Describe(v) << " P=" << precision;
      ASSERT_EQ(ours.exponent, x87.exponent) << Describe(v) << " P=" << precision;
      ASSERT_EQ(FormatSignificant(v, precision), LayoutDecimalForm(x87, precision, '.'))
          << Describe(v) << " P=" << precision;
    }
  };
  for (int k = -4931; k <= 4932; ++k) {
    const std::string power = "1E" + std::to_string(k);
    const long double nearest = Near(power.c_str());
    if (!std::isfinite(nearest)) break;
    long double v = nearest;
    for (int i = 0; i < 4; ++i) v = std::nextafter(v, 0.0L);
    for (int i = 0; i < 9 && std::isfinite(v); ++i) {
      check(v);
      v = std::nextafter(v, Limits::infinity());
    }
    const ExtendedBits bits = testing::FromLongDouble(nearest).Bits();
    for (int j = 2; j < 63; j += 3) {
      const std::uint64_t units = std::uint64_t{1} << j;
      if (bits.significand - units >= ExtendedBits::kIntegerBit) {
        check(testing::ToLongDouble(Extended(bits.significand - units, bits.signExponent)));
      }
      if (bits.significand + units > bits.significand) {
        check(testing::ToLongDouble(Extended(bits.significand + units, bits.signExponent)));
      }
    }
  }
}

// Short texts are put together from the digits in words, longer ones laid
// out from the decimal form: the two give the same text for every notation,
// sign, separator and count of digits kept.
TEST_F(FormatTest, ShortTextsAreTheirFormsLaidOut) {
  std::mt19937_64 rng(20270103);
  std::vector<long double> values = {Limits::max(),   Limits::min(),      Near("1E4931"),
                                     Near("1E-4931"), Near("9.9995E-10"), Near("1E45")};
  for (int x = -9; x <= 10; ++x) {  // every notation, and exponents of one and two digits
    for (int i = 0; i < 300; ++i) {
      // 1 to 3 significant digits with up to 4 zeros after them, or 7 digits.
      const std::uint64_t m =
          i % 3 == 0 ? 1 + rng() % 9999999 : (1 + rng() % 999) * kIntegerPowersOfTen[rng() % 5];
      const std::string text = std::to_string(m) + "E" + std::to_string(x - 4);
      values.push_back(Near(text.c_str()));
    }
  }
  for (const char separator : {'.', ','}) {
    numberSettings.decimalSeparator = separator;
    for (const long double magnitude : values) {
      for (const long double v : {magnitude, -magnitude}) {
        for (int precision = 2; precision <= 7; ++precision) {
          ASSERT_EQ(FormatSignificant(v, precision),
                    LayoutDecimalForm(MakeDecimalForm(v, precision), precision, separator))
              << Describe(v) << " P=" << precision;
        }
      }
    }
  }
}

TEST_F(FormatTest, TextsAreShortAndParseBack) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t significand = rng() | (1ULL << 63);
    // Below the top binade, whose values may round up beyond the largest one.
    const auto signExponent = static_cast<std::uint16_t>((1 + rng() % 0x7FFD) | (rng() & 0x8000));
    const long double v = testing::ToLongDouble(Extended(significand, signExponent));
    const int precision = 2 + static_cast<int>(rng() % 17);

    const std::string text = FormatSignificant(v, precision);
    ASSERT_LE(text.size(), static_cast<std::size_t>(precision + 8)) << text;
    ASSERT_EQ(text.find_first_not_of("0123456789-E."), std::string::npos) << text;
    // The text is v to P digits: within half a unit of the P-th digit, plus
    // a few units of the 18th for the scaling at extreme exponents.
    const long double back = testing::ParseToLongDouble(text);
    const long double bound = std::pow(10.0L, 1 - precision) / 2 + 5e-17L;
    ASSERT_LE(std::fabs((back - v) / v), bound) << Describe(v) << " -> " << text;
  }
}

TEST_F(FormatTest, RunsUnderItsOwnModeWhateverTheCallers) {
  const long double twoThirds = 2.0L / 3;
  for (const std::uint16_t callerWord : {std::uint16_t{0x0E7F}, std::uint16_t{0x087F}}) {
    LoadFpuControlWord(callerWord);
    const std::string a = FormatSignificant(twoThirds, 18);
    const std::string b = FormatSignificant(Limits::max(), 17);
    const std::uint16_t after = ReadFpuControlWord();
    const std::uint16_t flags = ReadFpuStatusWord() & kFpuAllFlags;
    LoadFpuControlWord(kProgramFpuControlWord);
    EXPECT_EQ(a, "0.666666666666666667") << std::hex << callerWord;
    EXPECT_EQ(b, "1.1897314953572318E4932") << std::hex << callerWord;
    EXPECT_TRUE(SameFpuControlWord(after, callerWord)) << std::hex << callerWord;
    EXPECT_EQ(flags, 0);
  }
  // An overflow of the caller's own is still found after a formatting.
  LoadFpuControlWord(kProgramFpuControlWord);
  (void)FormatSignificant(Limits::min(), 4);
  volatile long double big = 1e4000L;
  volatile long double product = big * big;
  (void)product;
  EXPECT_THROW(testing::RaisePendingFpuFault(), EOverflow);
}

}  // namespace
}  // namespace korvalt
