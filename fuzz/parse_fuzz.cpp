// SPDX-License-Identifier: MIT
// Fuzzes TrimBlanks and ParseDecimalText. Input: one mode byte (bit 0 picks
// the decimal separator "." or ",", the rest picks the caller's x87 mode),
// then the text. Every text must either give a value or raise EConvertError
// with the filled-in message, leave the caller's mode as it was, and agree
// with an independent reading of the accepted form:
//  - a text outside the form, or with an exponent value above 4999, is rejected;
//  - a text in the form is accepted when its value, its whole-number digits
//    and its combined exponent are clear of the extended range's limits, and
//    rejected when they are clearly beyond them;
//  - an accepted value has the text's sign and lies close to glibc's strtold
//    (correctly rounded); with at most 19 significant digits and a combined
//    exponent in -27..27 it is exactly strtold's value;
//  - value and verdict are bit for bit those of the plain algorithm: every
//    digit into one extended accumulator (times 10, plus the digit, each
//    rounded), then one scaling by 10^4096 when the combined exponent is
//    beyond +-4096, then one multiplication or division by a factor formed
//    from 10^(a mod 8) and the table of 10^(8*2^k); an overflow or invalid
//    operation anywhere rejects.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "core/decimal_parse.hpp"
#include "core/errors.hpp"
#include "core/number_settings.hpp"
#include "core/resources.hpp"
#include "core/utf8.hpp"
#include "fuzz/fuzz_support.hpp"
#include "tests/support/x87_reference.hpp"

namespace korvalt::fuzz {
namespace {

using testing::ReadShape;
using testing::Reference;
using testing::ReferenceConvert;
using testing::Shape;

constexpr std::string_view kTemplate = "'%s' is not a valid floating point value";

struct Outcome {
  bool accepted = false;
  long double value = 0;
  std::string message;
};

Outcome RunParse(std::string_view text, const CallerMode& mode) {
  Outcome out;
  const std::uint16_t entered = EnterCallerMode(mode);
  try {
    out.value = testing::ParseToLongDouble(text);
    out.accepted = true;
  } catch (const EConvertError& e) {
    out.message = e.Message();
  }
  // Any other exception escapes and libFuzzer reports it.
  CheckCallerModeRestored(mode, entered, "ParseDecimalText", text);
  return out;
}

void CheckTrim(std::string_view raw, const std::string& trimmed) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t front = 0;
  while (front < raw.size() && blank(raw[front])) ++front;
  std::size_t back = raw.size();
  while (back > front && blank(raw[back - 1])) --back;
  if (trimmed != raw.substr(front, back - front)) {
    Fail("TrimBlanks gave %zu bytes, expected %zu from offset %zu", trimmed.size(), back - front,
         front);
  }
}

void CheckMessage(std::string_view text, const Outcome& out) {
  const std::string expected = FormatMessageText(kTemplate, text);
  if (out.message != expected) {
    Fail("message of %zu bytes differs from the filled template (%zu bytes)", out.message.size(),
         expected.size());
  }
  // The cut keeps a prefix of the whole message and at most 1023 characters.
  std::string whole = "'";
  whole.append(text);
  whole.append("' is not a valid floating point value");
  if (whole.compare(0, out.message.size(), out.message) != 0 ||
      CutToChars(out.message, kMaxMessageChars).size() != out.message.size()) {
    Fail("message is not a prefix of the whole text or too long");
  }
}

void CheckAgainstShape(std::string_view text, const Shape& s, const Outcome& out) {
  if (!s.inForm || s.exponentTooBig) {
    if (out.accepted) Fail("accepted a text outside the form: value %Lg", out.value);
    return;
  }
  const Reference algorithm = ReferenceConvert(s);
  if (algorithm.accepted != out.accepted ||
      (out.accepted && !testing::SameBits(algorithm.value, out.value))) {
    Fail("'%.*s': %s %.21Lg, the plain algorithm %s %.21Lg",
         static_cast<int>(std::min<std::size_t>(text.size(), 200)), text.data(),
         out.accepted ? "accepted" : "rejected", out.value,
         algorithm.accepted ? "accepts" : "rejects", algorithm.value);
  }
  const long e = s.combinedExponent;
  const long d = static_cast<long>(s.digits.size());
  const long lead = d - 1 + e;  // value in [10^lead, 10^(lead+1))
  // Far enough from the largest extended value that the parser's own
  // rounding (at most about 2^-50 relative) cannot move it across.
  const long double largest = std::numeric_limits<long double>::max();
  const auto clearlyBelowLargest = [&](long exponent) {
    return std::strtold((s.digits + 'e' + std::to_string(exponent)).c_str(), nullptr) <
           largest * (1 - 0x1p-40L);
  };
  const auto clearlyAboveLargest = [&](long exponent) {  // tested a tenth lower
    return std::strtold((s.digits + 'e' + std::to_string(exponent - 1)).c_str(), nullptr) >
           largest / 10 * (1 + 0x1p-40L);
  };
  bool mustReject = e <= -9029;
  bool mustAccept = !mustReject;
  if (d > 0) {
    // The digits as one whole number, and the value.
    const bool wholeFits = d <= 4931 || (d <= 4933 && clearlyBelowLargest(0));
    const bool wholeBeyond = d >= 4934 || (d >= 4932 && clearlyAboveLargest(0));
    const bool valueFits = lead <= 4931 || (lead <= 4932 && clearlyBelowLargest(e));
    const bool valueBeyond = lead >= 4933 || (lead >= 4932 && clearlyAboveLargest(e));
    mustReject = mustReject || wholeBeyond || valueBeyond;
    mustAccept = mustAccept && wholeFits && valueFits;
  }
  if (mustReject && out.accepted) Fail("accepted a text beyond the range: %Lg", out.value);
  if (mustAccept && !out.accepted) {
    Fail("rejected a text in range: %zu digits, combined exponent %ld", s.digits.size(), e);
  }
  if (!out.accepted) return;

  if (std::signbit(out.value) != s.negative) Fail("sign of %Lg is wrong", out.value);
  if (!std::isfinite(out.value)) Fail("accepted value is not finite");
  if (d == 0) {
    if (out.value != 0) Fail("zero digits gave %Lg", out.value);
    return;
  }
  std::string plain = s.negative ? "-" : "";
  plain += s.digits;
  plain += 'e';
  plain += std::to_string(e);
  const long double reference = std::strtold(plain.c_str(), nullptr);
  if (d <= 19 && e >= -27 && e <= 27) {
    if (!testing::SameBits(out.value, reference)) {
      Fail("'%.*s' gave %.21Lg, the nearest value is %.21Lg", static_cast<int>(text.size()),
           text.data(), out.value, reference);
    }
    return;
  }
  // Rounded digit accumulation and up to a dozen rounded factor products.
  const long double relative = static_cast<long double>(d + 32) * 0x1p-63L;
  const long double bound = relative * std::fabs(reference) + 0x1p-16444L;
  if (std::isinf(reference) || std::fabs(out.value - reference) > bound) {
    Fail("%zu digits e%ld gave %.21Lg, strtold %.21Lg", s.digits.size(), e, out.value, reference);
  }
}

}  // namespace
}  // namespace korvalt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvalt;
  using namespace korvalt::fuzz;
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  const char separator = (control & 1) ? ',' : '.';
  const CallerMode& mode = kCallerModes[(control >> 1) % kCallerModeCount];
  const std::string_view raw(reinterpret_cast<const char*>(data + 1), size - 1);
  numberSettings.decimalSeparator = separator;

  const std::string trimmed = TrimBlanks(raw);
  CheckTrim(raw, trimmed);

  // The program's way (trimmed) and the raw text, which may hold tabs,
  // line breaks and other bytes that only the form's rules deal with.
  for (const std::string_view text : {std::string_view(trimmed), raw}) {
    const Outcome out = RunParse(text, mode);
    const Outcome plain = RunParse(text, kCallerModes[0]);
    if (out.accepted != plain.accepted || out.message != plain.message ||
        (out.accepted && !testing::SameBits(out.value, plain.value))) {
      Fail("result depends on the caller's mode %#06x", mode.controlWord);
    }
    if (!out.accepted) CheckMessage(text, out);
    CheckAgainstShape(text, ReadShape(text, separator), out);
  }
  numberSettings.decimalSeparator = '.';
  return 0;
}
