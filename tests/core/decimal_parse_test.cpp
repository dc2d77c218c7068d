// SPDX-License-Identifier: MIT
// TrimBlanks and ParseDecimalText: the accepted form, the values, the error
// message and the floating-point state the conversion leaves behind.
#include "core/decimal_parse.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/errors.hpp"
#include "core/fpu.hpp"
#include "core/x87.hpp"
#include "core/number_settings.hpp"
#include "core/powers_of_ten.hpp"
#include "tests/core/extended_bits.hpp"
#include "tests/core/program_mode_fixture.hpp"
#include "tests/support/texts.hpp"

namespace korvalt {
namespace {

using testing::Describe;
using testing::SameBits;
using testing::StrtoldC;

using testing::Repeat;

class ParseTest : public testing::ProgramModeTest {};

// The message of the conversion error for `text`, or "" when it parses.
std::string RejectionMessage(const std::string& text) {
  try {
    (void)testing::ParseToLongDouble(text);
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return "";
}

TEST(TrimBlanks, RemovesCodes32AndBelowAtBothEndsOnly) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {" \t\r\n  \v\f", ""},
      {std::string("\0\0", 2), ""},
      {" 6 ", "6"},
      {"\t5\n", "5"},
      {std::string("\x01"
                   "5\x1f\0",
                   4),
       "5"},
      {" 1 000 ", "1 000"},  // an inner space stays
      // Bytes of 127 and above are not blanks: a signed comparison would
      // take them for control characters.
      {"\x7f"
       "5\x7f",
       "\x7f"
       "5\x7f"},
      {"\xa0"
       "5\xa0",
       "\xa0"
       "5\xa0"},
      {" \xc2\xa0"
       "5\xc2\xa0 ",
       "\xc2\xa0"
       "5\xc2\xa0"},  // UTF-8 no-break space
      {"\xff", "\xff"},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimBlanks(c.in), c.out) << '"' << c.in << '"';
}

// How an accepted text's value is checked.
enum class Expect {
  kNearest,    // bit for bit the value strtold gives for `reference`
  kClose,      // within 1e-15 of strtold's value, relative (many rounded steps)
  kSubnormal,  // a denormal, not zero
};

struct AcceptCase {
  std::string text;
  std::string reference;
  Expect expect = Expect::kNearest;
};

void CheckAccepted(const AcceptCase& c) {
  long double v = 0;
  try {
    v = testing::ParseToLongDouble(c.text);
  } catch (const EConvertError& e) {
    ADD_FAILURE() << "rejected: " << c.text.substr(0, 60) << " (" << e.Message().substr(0, 60)
                  << ")";
    return;
  }
  const long double want = StrtoldC(c.reference.c_str());
  switch (c.expect) {
    case Expect::kNearest:
      EXPECT_TRUE(SameBits(v, want))
          << c.text.substr(0, 60) << ": got " << Describe(v) << ", want " << Describe(want);
      break;
    case Expect::kClose:
      EXPECT_LT(std::fabs(v - want) / want, 1e-15L) << c.text.substr(0, 60) << ": " << Describe(v);
      break;
    case Expect::kSubnormal:
      EXPECT_EQ(std::fpclassify(v), FP_SUBNORMAL) << c.text << ": " << Describe(v);
      EXPECT_LT(std::fabs(v - want) / want, 1e-3L) << c.text << ": " << Describe(v);
      break;
  }
}

TEST_F(ParseTest, AcceptedTexts) {
  const AcceptCase cases[] = {
      {"0", "0"},
      {"-0", "-0"},  // negative zero: checked by its bits
      {"+5", "5"},
      {" 5 ", "5"},
      {"   5", "5"},
      {"5.", "5"},
      {".5", "0.5"},
      {".", "0"},
      {"+.", "0"},
      {"-.", "-0"},
      {"-.e5", "-0"},
      {"0.1", "0.1"},
      {"1e5", "1e5"},
      {"1E5", "1e5"},
      {"1e+5", "1e5"},
      {"1e5 ", "1e5"},
      {"1e-5", "1e-5"},
      {"5e", "5"},
      {"5e+", "5"},
      {"5e-", "5"},
      {".e5", "0"},
      {"1e00000000000000000005", "1e5"},  // leading zeros of the exponent do not count
      {"-00012.5000e-0001", "-1.25"},
      {"6", "6"},
      {"0.0003", "0.0003"},
      {"500", "500"},
      {"0.25", "0.25"},
      {"6.5", "6.5"},
      {"1.0625", "1.0625"},
      {"1.2225", "1.2225"},
      {"9999999999999999999e27", "9999999999999999999e27"},
      {"9999999999999999999e-27", "9999999999999999999e-27"},
      {".0000000000000000000000000001e1", "1e-27"},  // combined exponent -27
      // The short texts read in one pass end at 19 digits, 3 exponent digits
      // and a combined exponent of +-27; the texts just beyond take the
      // general path, with the same results.
      {"1e027", "1e27"},
      {"1e0027", "1e27"},
      {"-2.5e-026", "-2.5e-26"},
      {"-2.5e-0026", "-2.5e-26"},
      {"1e28", "1e28"},
      {"1e-28", "1e-28", Expect::kClose},
      {"1234567890.123456789", "1234567890.123456789"},
      {"1234567890.1234567891", "1234567890.1234567891"},
      // The first 19 digits are summed in an integer, the rest in the
      // extended accumulator: the hand-over must neither drop nor repeat one.
      {"18446744073709551615", "18446744073709551615"},
      {"1844674407370955161.5", "1844674407370955161.5"},
      {"000000000000000000000001844674407370955161.5", "1844674407370955161.5"},
      {"184467440737095516.15", "184467440737095516.15"},
      {"123456789012345678901.25", "123456789012345678901.25", Expect::kClose},
      {"12345678901234567890e-30", "12345678901234567890e-30", Expect::kClose},  // head >= 2^63
      {"0.123456789012345678901", "0.123456789012345678901", Expect::kClose},
      // The exponent is added to minus the number of fraction digits: only
      // the sum matters, however far below -4096 the digits alone reach.
      {"0." + std::string(5000, '0') + "1e4999", "0.01"},
      {"1e0500", "1e500", Expect::kClose},
      {"1.18e4932", "1.18e4932", Expect::kClose},
      {std::string(4932, '9'), "1e4932", Expect::kClose},
      {"1" + std::string(4000, '0') + "e-4000", "1", Expect::kClose},
      {"1e-4940", "1e-4940", Expect::kSubnormal},
      // Underflow is not an error.
      {"1e-4960", "0"},
      {"1e-4999", "0"},
      {"-1e-4999", "-0"},
      {"0e4999", "0"},
      {"0." + std::string(9027, '0') + "1", "0"},
      {"0." + std::string(9028, '0'), "0"},  // combined exponent -9028: factor 10^4932
      // Leading zeros are no significant digits, however many: a text is
      // rejected after its scan only where its digits would overflow.
      {std::string(10000, '0') + "5", "5"},
      {std::string(100, '0') + std::string(4932, '9'), "1e4932", Expect::kClose},
      {"0." + std::string(14000, '0') + "e4999", "0"},  // combined exponent -9001
  };
  for (const auto& c : cases) CheckAccepted(c);
}

TEST_F(ParseTest, RejectedTexts) {
  const std::string cases[] = {
      "", " ", "   ", "+", "-", "e5", "E5", "+e5", "--5", "+-5", "-+5", "5-", "5+", "1,5", "1 000",
      "1.2.3", "..5", "0x10", "1d5", "1f", "inf", "nan", "abc", "1 e5", "1e 5", "1e5e5", "1e+-5",
      "1e5.5", "\t5", "5\t", "\n5", "5\r",  // only code 32 is skipped here
      "\xc2\xa0"
      "5",
      "5\xc2\xa0",
      "\xa0"
      "5",                    // no-break space, UTF-8 and single byte
      std::string("5\0", 2),  // an embedded NUL ends nothing
      "\xd9\xa5",             // an Arabic-Indic digit is no digit
      // Exponent value above 4999, however written.
      "1e5000", "1e-5000", "0e5000", "0e-5000", "1e12345", "1e000005000",
      "1e4294967301",  // 2^32 + 5: would wrap to 5 in a 32-bit accumulator
      "1e99999999999999999999999",
      // Overflow of the value.
      "1e4999", "1.19e4932", "-1.19e4932", "1e4933", std::string(4933, '9'),
      "1" + std::string(4932, '0') + ".5",  // all digits go into one accumulator
      // The scaling factor beyond the extended range.
      "0." + std::string(9028, '0') + "1",
      "0." + std::string(9029, '0'),         // even for a zero accumulator
      "0." + std::string(13000, '0') + "1",  // a div 8 with bit 10 set
  };
  for (const auto& text : cases) {
    EXPECT_NE(RejectionMessage(text), "")
        << '"' << text.substr(0, 40) << "\" (" << text.size() << " chars)";
  }
}

// Texts found doomed right after their scan, before any digit is summed:
// 4934 significant digits, and a combined exponent of -12288 or less; and
// next to them the ones that still need the arithmetic to be rejected.
TEST_F(ParseTest, RejectedRightAfterTheScanOrByTheArithmetic) {
  const std::string cases[] = {
      std::string(100, '0') + "1" + std::string(4933, '0'),
      "0." + std::string(12286, '0') + "1",
      "0." + std::string(12286, '0'),  // -12287: the factor still overflows
      "0." + std::string(17300, '0') + "1e4999",
  };
  for (const auto& text : cases) {
    EXPECT_NE(RejectionMessage(text), "") << text.size() << " chars";
  }
}

TEST_F(ParseTest, NegativeZeroHasItsSignBit) {
  for (const char* text : {"-0", "-.", "-0e4999", "-1e-4999", "-0.000"}) {
    const long double v = testing::ParseToLongDouble(text);
    EXPECT_EQ(v, 0) << text;
    EXPECT_TRUE(std::signbit(v)) << text;
  }
  for (const char* text : {"0", "+0", ".", "1e-4999", "0e-4999"}) {
    EXPECT_FALSE(std::signbit(testing::ParseToLongDouble(text))) << text;
  }
}

TEST_F(ParseTest, CommaSeparator) {
  numberSettings.decimalSeparator = ',';
  const AcceptCase accepted[] = {
      {"1,5", "1.5"}, {"-,5", "-0.5"},      {"1,5e2", "150"},
      {",", "0"},     {"0,0003", "0.0003"}, {"6", "6"},
  };
  for (const auto& c : accepted) CheckAccepted(c);
  for (const char* text : {"0.0003", "1.5", ".", "1,5,", "1,,5", "1.5,"}) {
    EXPECT_NE(RejectionMessage(text), "") << text;
  }
  EXPECT_EQ(RejectionMessage("0.0003"), "'0.0003' is not a valid floating point value");
}

TEST_F(ParseTest, SeparatorAboveCode127) {
  // The separator is compared as an unsigned byte like every other one.
  numberSettings.decimalSeparator = '\xb7';
  CheckAccepted(
      {"2\xb7"
       "5",
       "2.5"});
  EXPECT_NE(RejectionMessage("2.5"), "");
}

TEST_F(ParseTest, MessageHoldsTheTextUnchanged) {
  const struct {
    std::string text, message;
  } cases[] = {
      {"", "'' is not a valid floating point value"},
      {"abc", "'abc' is not a valid floating point value"},
      {"5%", "'5%' is not a valid floating point value"},
      {"%s%d%n", "'%s%d%n' is not a valid floating point value"},
      {" x ", "' x ' is not a valid floating point value"},
      {"1e4999", "'1e4999' is not a valid floating point value"},
  };
  for (const auto& c : cases) EXPECT_EQ(RejectionMessage(c.text), c.message);
}

TEST_F(ParseTest, LongMessagesAreCutAfter1023Characters) {
  const std::string full985 = std::string(985, 'x');
  EXPECT_EQ(RejectionMessage(full985), "'" + full985 + "' is not a valid floating point value");
  EXPECT_EQ(RejectionMessage(full985).size(), 1023u);

  const std::string text1000(1000, 'x');
  const std::string m = RejectionMessage(text1000);
  EXPECT_EQ(m.size(), 1023u);
  EXPECT_EQ(m, ("'" + text1000 + "' is not a valid floating point value").substr(0, 1023));

  // 1100 Cyrillic letters of two bytes each: 1023 characters are the
  // apostrophe and 1022 whole letters.
  const std::string cyrillic = Repeat("\xd0\x96", 1100);
  const std::string c = RejectionMessage(cyrillic);
  EXPECT_EQ(c, "'" + Repeat("\xd0\x96", 1022));
}

// The floating-point state seen by the caller: its control word back, the
// exception flags as they were, and faults of its own arithmetic still
// detected.
TEST_F(ParseTest, LeavesTheCallersModeAndFlags) {
  const std::string texts[] = {"0.1",
                               "1e-4999",
                               "1e-4940",
                               "abc",
                               "",
                               "1e4999",
                               "1e5000",
                               std::string(4933, '9'),
                               "0." + std::string(9028, '0') + "1"};
  for (const auto& text : texts) {
    LoadFpuControlWord(kProgramFpuControlWord);
    volatile long double zero = 0;
    volatile long double junk = 1 / zero;  // zero-divide flag raised before the call
    (void)junk;
    try {
      (void)testing::ParseToLongDouble(text);
    } catch (const EConvertError&) {
    }
    EXPECT_TRUE(SameFpuControlWord(ReadFpuControlWord(), kProgramFpuControlWord))
        << text.substr(0, 20) << ": " << std::hex << ReadFpuControlWord();
    EXPECT_EQ(ReadFpuStatusWord() & kFpuAllFlags, kFpuFlagZeroDivide) << text.substr(0, 20);
    ClearFpuExceptions();

    volatile long double big = 1e4000L;
    volatile long double product = big * big;
    (void)product;
    EXPECT_THROW(testing::RaisePendingFpuFault(), EOverflow) << text.substr(0, 20);
  }
}

// An overflow flag a caller left set must not reject a good text nor change
// its value, also for texts beyond the shortcut of the common texts, and the
// caller's flags are as they were afterwards.
TEST_F(ParseTest, FlagsLeftByACallerDoNotRejectAText) {
  for (const char* text : {"1e-30", "123456789012345678901234", "0.1e300"}) {
    const long double want = testing::ParseToLongDouble(text);
    volatile long double big = 1e4000L;
    volatile long double product = big * big;  // overflow flag raised
    (void)product;
    const std::uint16_t before = ReadFpuStatusWord() & kFpuAllFlags;
    const long double got = testing::ParseToLongDouble(text);
    const std::uint16_t flags = ReadFpuStatusWord() & kFpuAllFlags;
    ClearFpuExceptions();
    EXPECT_EQ(flags, before) << text;
    EXPECT_TRUE(SameBits(got, want)) << text;
  }
}

TEST_F(ParseTest, RunsUnderItsOwnModeWhateverTheCallers) {
  // Round toward zero with a 53-bit significand, and round up with 24 bits:
  // the parse still gives the nearest 64-bit value and restores the word.
  for (const std::uint16_t callerWord : {std::uint16_t{0x0E7F}, std::uint16_t{0x087F}}) {
    LoadFpuControlWord(callerWord);
    const long double tenth = testing::ParseToLongDouble("0.1");
    const long double third = testing::ParseToLongDouble("0.3333333333333333333");
    const std::uint16_t after = ReadFpuControlWord();
    LoadFpuControlWord(kProgramFpuControlWord);
    EXPECT_TRUE(SameBits(tenth, StrtoldC("0.1"))) << std::hex << callerWord;
    EXPECT_TRUE(SameBits(third, StrtoldC("0.3333333333333333333"))) << std::hex << callerWord;
    EXPECT_TRUE(SameFpuControlWord(after, callerWord)) << std::hex << callerWord;
  }
}

TEST(PowersOfTen, LargeEntriesAreTheNearestExtendedValues) {
  for (int k = 0; k < 10; ++k) {
    const std::string text = "1e" + std::to_string(8 << k);
    EXPECT_TRUE(SameBits(kLargePowersOfTen[k], StrtoldC(text.c_str())))
        << text << ": " << Describe(kLargePowersOfTen[k]);
  }
  for (unsigned a = 0; a <= 27; ++a) {
    const std::string text = "1e" + std::to_string(a);
    EXPECT_TRUE(SameBits(PowerOfTenFromTables(a).value, StrtoldC(text.c_str()))) << text;
  }
}

}  // namespace
}  // namespace korvalt
