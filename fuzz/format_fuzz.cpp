// SPDX-License-Identifier: MIT
// Fuzzes FormatSignificant on any finite 80-bit pattern and any digit count.
// Input: 10 bytes of the value (significand, then sign and exponent), 4 bytes
// of P, one mode byte (bit 0 picks "." or ",", the rest the caller's x87
// mode); missing bytes are zero. An exponent field of 0x7FFF (infinity, NaN)
// is moved down by one; a pattern with a non-zero exponent and a clear integer
// bit (an unnormal, which the x87 refuses as an operand) gets its integer bit.
// Checks: the caller's mode comes back with clear flags and does not change
// the text; P outside 2..18 behaves as the nearest end; the decimal form is
// well made and lays out to the same text; the text follows the result
// grammar, is at most P + 8 characters, and parses back to within half a unit
// of its P-th digit (plus the 18-digit step's and the parse's own rounding).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/decimal_format.hpp"
#include "core/decimal_parse.hpp"
#include "core/errors.hpp"
#include "core/number_settings.hpp"
#include "fuzz/fuzz_support.hpp"

namespace korvalt::fuzz {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string RunFormat(long double value, int precision, const CallerMode& mode) {
  const std::uint16_t entered = EnterCallerMode(mode);
  std::string text = FormatSignificant(value, precision);
  CheckCallerModeRestored(mode, entered, "FormatSignificant", text);
  return text;
}

// The text read by the result grammar. Returns the decimal exponent of its
// leading digit (as in 0.d1d2... x 10^E), or fails.
int CheckGrammar(const std::string& t, int p, char sep, bool negative, bool zero) {
  const auto bad = [&](const char* why) -> int {
    Fail("text \"%s\" (P %d, separator '%c'): %s", t.c_str(), p, sep, why);
  };
  if (t.size() > static_cast<std::size_t>(p) + 8) bad("longer than P + 8");
  if (zero) {
    if (t != "0") bad("zero or a denormal must give \"0\"");
    return 0;
  }
  std::size_t i = 0;
  if ((i < t.size() && t[i] == '-') != negative) bad("sign does not match the value");
  if (negative) ++i;
  std::string a, b, x;
  while (i < t.size() && IsDigit(t[i])) a += t[i++];
  bool hasSep = false;
  if (i < t.size() && t[i] == sep) {
    hasSep = true;
    ++i;
    while (i < t.size() && IsDigit(t[i])) b += t[i++];
    if (b.empty()) bad("separator with no digit after it");
    if (b.back() == '0') bad("trailing zero after the separator");
  }
  bool scientific = false;
  bool expNegative = false;
  if (i < t.size() && t[i] == 'E') {
    scientific = true;
    ++i;
    if (i < t.size() && t[i] == '-') expNegative = true, ++i;
    while (i < t.size() && IsDigit(t[i])) x += t[i++];
    if (x.empty() || x.size() > 4 || x[0] == '0') bad("malformed exponent");
  }
  if (i != t.size()) bad("stray character");
  if (a.empty()) bad("no leading digit");
  if (scientific) {
    if (a.size() != 1 || a[0] == '0') bad("scientific mantissa must start with one digit 1-9");
    if (1 + b.size() > static_cast<std::size_t>(p)) bad("more than P digits");
    const int exponent = (expNegative ? -1 : 1) * std::atoi(x.c_str());
    const int e = exponent + 1;
    if (e >= -3 && e <= p) bad("scientific notation for a fixed-notation magnitude");
    return e;
  }
  if (a == "0") {
    if (!hasSep) bad("\"0\" for a non-zero value");
    const std::size_t zeros = b.find_first_not_of('0');
    if (zeros > 3) bad("more than three zeros before the first digit");
    if (b.size() - zeros > static_cast<std::size_t>(p)) bad("more than P digits");
    return -static_cast<int>(zeros);
  }
  if (a[0] == '0') bad("leading zero");
  if (a.size() > static_cast<std::size_t>(p)) bad("fixed notation beyond P integer digits");
  std::string all = a + b;
  while (!all.empty() && all.back() == '0') all.pop_back();
  if (all.size() > static_cast<std::size_t>(p)) bad("more than P digits");
  if (hasSep && a.size() + b.size() > static_cast<std::size_t>(p)) bad("more than P digits");
  return static_cast<int>(a.size());
}

void CheckForm(const DecimalForm& form, int p, bool zero, bool negative) {
  if (zero) {
    if (form.count != 0 || form.exponent != 0 || form.negative) Fail("zero form is not empty");
    return;
  }
  if (form.count < 1 || form.count > p) Fail("form has %d digits for P %d", form.count, p);
  if (form.negative != negative) Fail("form sign is wrong");
  if (form.digits[0] < '1' || form.digits[0] > '9') Fail("form starts with '%c'", form.digits[0]);
  for (int k = 0; k < form.count; ++k) {
    if (!IsDigit(form.digits[k])) Fail("form digit %d is not a digit", k);
  }
  if (form.digits[form.count - 1] == '0') Fail("form keeps a trailing zero");
}

void CheckRoundTrip(const std::string& text, long double value, int p, int e, char sep) {
  long double back = 0;
  try {
    back = testing::ParseToLongDouble(text);
  } catch (const EConvertError&) {
    // Only a text rounded above the largest extended value may fail.
    std::string dotted = text;
    for (char& c : dotted) {
      if (c == sep) c = '.';
    }
    if (!std::isinf(std::strtold(dotted.c_str(), nullptr))) {
      Fail("text \"%s\" of %.21Lg does not parse back", text.c_str(), value);
    }
    return;
  }
  LoadFpuControlWord(kHarnessControlWord);
  const long double bound =
      0.5L * powl(10.0L, e - p) + powl(10.0L, e - 18) + 0x1p-56L * std::fabs(value);
  if (!(std::fabs(back - value) <= bound)) {
    Fail("text \"%s\" (P %d) reads back as %.21Lg, value %.21Lg", text.c_str(), p, back, value);
  }
}

}  // namespace
}  // namespace korvalt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvalt;
  using namespace korvalt::fuzz;
  std::uint8_t bytes[15] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);

  ExtendedBits bits;
  std::int32_t precision;
  std::memcpy(&bits.significand, bytes, 8);
  std::memcpy(&bits.signExponent, bytes + 8, 2);
  std::memcpy(&precision, bytes + 10, 4);
  const std::uint8_t control = bytes[14];
  if (bits.IsSpecial()) --bits.signExponent;
  const bool zero = bits.BiasedExponent() == 0;
  if (!zero) bits.significand |= ExtendedBits::kIntegerBit;
  const bool negative = bits.IsNegative() && !zero;
  const long double value = testing::ToLongDouble(Extended(bits));

  const char separator = (control & 1) ? ',' : '.';
  const CallerMode& mode = kCallerModes[(control >> 1) % kCallerModeCount];
  numberSettings.decimalSeparator = separator;
  const int clamped = precision < 2 ? 2 : precision > 18 ? 18 : precision;

  const std::string text = RunFormat(value, precision, mode);
  if (RunFormat(value, precision, kCallerModes[0]) != text) {
    Fail("text depends on the caller's mode %#06x", mode.controlWord);
  }
  if (precision != clamped && RunFormat(value, clamped, kCallerModes[0]) != text) {
    Fail("P %d does not behave as P %d", precision, clamped);
  }

  const DecimalForm form = MakeDecimalForm(value, precision);
  LoadFpuControlWord(kHarnessControlWord);
  ClearFpuExceptions();
  CheckForm(form, clamped, zero, negative);
  if (LayoutDecimalForm(form, precision, separator) != text) {
    Fail("the decimal form lays out to another text than \"%s\"", text.c_str());
  }

  const int e = CheckGrammar(text, clamped, separator, negative, zero);
  if (!zero) CheckRoundTrip(text, value, clamped, e, separator);
  numberSettings.decimalSeparator = '.';
  return 0;
}
