// SPDX-License-Identifier: MIT
// For texts of at most 19 significant digits whose combined exponent (the
// exponent value minus the number of fraction digits) lies in -27..27, the
// digits and the power of ten are exact and only the final multiply or divide
// rounds: ParseDecimalText must then give glibc's correctly rounded strtold
// value bit for bit. Generated texts cover signs, leading zeros, every
// separator position and the written forms of the exponent.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/decimal_parse.hpp"
#include "core/errors.hpp"
#include "core/fpu.hpp"
#include "core/x87.hpp"
#include "core/number_settings.hpp"
#include "tests/core/extended_bits.hpp"

namespace korvalt {
namespace {

using testing::Describe;
using testing::SameBits;
using testing::StrtoldC;

// One generated text, written with '.' (for strtold) and with the separator
// under test.
struct Generated {
  std::string text;       // for ParseDecimalText
  std::string reference;  // for strtold
};

class TextGenerator {
 public:
  explicit TextGenerator(std::uint64_t seed) : rng_(seed) {}

  // With `longDigits`, 1 to 8 significant digits followed by zeros up to 20
  // or 21 digits: too many for a 64-bit integer, so the digits go through
  // the extended accumulator, yet every partial value stays exact there (its
  // odd part is below 2^64) and the nearest value is still required.
  Generated Next(char separator, bool longDigits) {
    std::string body;  // leading zeros and significant digits
    body.append(Pick(4) == 0 ? Pick(4) : 0, '0');
    const int significant = longDigits ? 1 + Pick(8) : 1 + Pick(19);
    if (longDigits) {
      body += static_cast<char>('1' + Pick(9));
      for (int i = 1; i < significant; ++i) body += static_cast<char>('0' + Pick(10));
      body.append(20 + Pick(2) - significant, '0');
    } else if (Pick(50) == 0) {
      body.append(significant, '0');  // zero, written with many digits
    } else {
      body += static_cast<char>('1' + Pick(9));
      for (int i = 1; i < significant; ++i) {
        // Runs of zeros and nines as well as random digits.
        const int kind = Pick(8);
        body += kind == 0 ? '0' : kind == 1 ? '9' : static_cast<char>('0' + Pick(10));
      }
    }

    // Where the separator goes: nowhere, first, last or anywhere between.
    const int digits = static_cast<int>(body.size());
    int fraction = 0;
    bool withSeparator = Pick(5) != 0;
    if (withSeparator) fraction = Pick(digits + 1);
    const int combined = static_cast<int>(Pick(55)) - 27;
    const int x = combined + fraction;

    std::string mantissa = body;
    if (withSeparator) mantissa.insert(mantissa.size() - fraction, 1, '.');

    std::string exponent;
    if (x != 0 || Pick(2) == 0) {
      exponent += Pick(2) ? 'e' : 'E';
      if (x < 0) {
        exponent += '-';
      } else if (Pick(2) == 0) {
        exponent += '+';
      }
      exponent.append(Pick(3), '0');
      exponent += std::to_string(x < 0 ? -x : x);
    }

    const int sign = Pick(3);
    const std::string signText = sign == 0 ? "" : sign == 1 ? "+" : "-";
    Generated g;
    g.reference = signText + mantissa + exponent;
    std::string local = mantissa;
    if (withSeparator) local[local.size() - fraction - 1] = separator;
    g.text = std::string(Pick(8) == 0 ? 1 + Pick(2) : 0, ' ') + signText + local + exponent +
             std::string(Pick(8) == 0 ? 1 + Pick(2) : 0, ' ');
    return g;
  }

 private:
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  std::mt19937_64 rng_;
};

void CheckGenerated(char separator, bool longDigits, int count, std::uint64_t seed) {
  numberSettings.decimalSeparator = separator;
  TextGenerator gen(seed);
  int failures = 0;
  for (int i = 0; i < count && failures < 10; ++i) {
    const Generated g = gen.Next(separator, longDigits);
    long double got;
    try {
      got = testing::ParseToLongDouble(g.text);
    } catch (const EConvertError&) {
      ADD_FAILURE() << "rejected \"" << g.text << '"';
      ++failures;
      continue;
    }
    const long double want = StrtoldC(g.reference.c_str());
    if (!SameBits(got, want)) {
      ADD_FAILURE() << '"' << g.text << "\": got " << Describe(got) << ", strtold "
                    << Describe(want);
      ++failures;
    }
  }
  numberSettings.decimalSeparator = '.';
}

TEST(ParseExactness, MatchesStrtoldBitForBit) {
  LoadFpuControlWord(kProgramFpuControlWord);
  CheckGenerated('.', false, 300000, 0x6b6f7276616c74);
}

TEST(ParseExactness, MatchesStrtoldForDigitsBeyond64Bits) {
  LoadFpuControlWord(kProgramFpuControlWord);
  CheckGenerated('.', true, 100000, 99);
}

TEST(ParseExactness, MatchesStrtoldWithCommaSeparator) {
  LoadFpuControlWord(kProgramFpuControlWord);
  CheckGenerated(',', false, 50000, 12345);
}

}  // namespace
}  // namespace korvalt
