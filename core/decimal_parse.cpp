#include "core/decimal_parse.hpp"

#include <cstddef>
#include <cstdint>

#include "core/errors.hpp"
#include "core/extended_bits.hpp"
#include "core/extended_rounding.hpp"
#include "core/extended_arithmetic.hpp"
#include "core/number_settings.hpp"
#include "core/powers_of_ten.hpp"
#include "core/resources.hpp"

namespace korvalt {

namespace {

constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The largest exponent value a text may carry.
constexpr std::uint32_t kMaxExponentValue = 4999;

// A scaling power 10^a with a div 8 at 2^10 or more (a >= 8192) is beyond
// the extended range.
constexpr std::uint64_t kFactorOverflowPower = 8192;

// The most significant digits whose whole number can stay below the largest
// extended value, about 1.19E4932: 4933 digits (10^4932 fits, 10^4933 not).
constexpr std::size_t kMostAccumulatedDigits = 4933;

// What the syntax pass learns about an accepted text. The digits of the
// integer and fraction parts stay in the text; the leading ones, as many as
// fit, are already summed into `head` (see ScanText).
struct ScannedText {
  bool negative = false;
  std::size_t intBegin = 0, intEnd = 0;    // integer digits
  std::size_t fracBegin = 0, fracEnd = 0;  // fraction digits
  std::uint64_t head = 0;                  // value of the first headDigits digits
  std::size_t headDigits = 0;
  std::int64_t exponent = 0;  // combined exponent e
};

// While the accumulator is at most this bound, v * 10 + d is an integer below
// 2^64 and so exact in the extended format as well: summing those digits in
// a 64-bit integer gives the same value, bit for bit, as the extended
// accumulator would, at a fraction of the cost.
constexpr std::uint64_t kHeadLimit = (UINT64_MAX - 9) / 10;

// The count of the integer and fraction digits from the first nonzero one on.
std::size_t SignificantDigits(const unsigned char* s, const ScannedText& t) noexcept {
  std::size_t zeros = 0;
  for (std::size_t i = t.intBegin; i < t.intEnd && s[i] == '0'; ++i) ++zeros;
  const std::size_t intCount = t.intEnd - t.intBegin;
  if (zeros == intCount) {
    for (std::size_t i = t.fracBegin; i < t.fracEnd && s[i] == '0'; ++i) ++zeros;
  }
  return intCount + (t.fracEnd - t.fracBegin) - zeros;
}

// The accepted form, left to right without backtracking. Pure integer work:
// no floating-point operation happens here.
bool ScanText(std::string_view text, char separator, ScannedText* out) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && s[i] == ' ') ++i;
  if (i == n) return false;

  if (s[i] == '+' || s[i] == '-') {
    out->negative = s[i] == '-';
    ++i;
  }
  const std::size_t bodyBegin = i;

  // The digits are summed into the head as they are read, until it would
  // no longer be exact; once it is above the limit it stays there, so the
  // head always holds a leading run of the digits.
  std::uint64_t head = 0;
  std::size_t headDigits = 0;
  auto readDigits = [&] {
    for (; i < n && IsDigit(s[i]); ++i) {
      if (head <= kHeadLimit) {
        head = head * 10 + (s[i] - '0');
        ++headDigits;
      }
    }
  };
  out->intBegin = i;
  readDigits();
  out->intEnd = i;

  out->fracBegin = out->fracEnd = i;
  if (i < n && s[i] == static_cast<unsigned char>(separator)) {
    ++i;
    out->fracBegin = i;
    readDigits();
    out->fracEnd = i;
  }
  out->head = head;
  out->headDigits = headDigits;
  if (i == bodyBegin) return false;  // neither a digit nor the separator

  std::int64_t e = -static_cast<std::int64_t>(out->fracEnd - out->fracBegin);
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
      negativeExponent = s[i] == '-';
      ++i;
    }
    std::uint32_t x = 0;
    while (i < n && IsDigit(s[i])) {
      x = x * 10 + (s[i] - '0');
      if (x > kMaxExponentValue) return false;  // also keeps x from wrapping
      ++i;
    }
    e += negativeExponent ? -static_cast<std::int64_t>(x) : x;
  }

  while (i < n && s[i] == ' ') ++i;
  if (i != n) return false;

  out->exponent = e;
  // Texts that are sure to be rejected, found before the per-digit work
  // that would only find it out: digits that as one whole number are at
  // least 10^4933, above the largest extended value (the accumulator
  // overflows whatever its roundings), and a combined exponent so low that
  // the scaling factor overflows after the first step.
  const std::size_t digits = (out->intEnd - out->intBegin) + (out->fracEnd - out->fracBegin);
  if (digits > kMostAccumulatedDigits && SignificantDigits(s, *out) > kMostAccumulatedDigits) {
    return false;
  }
  if (e <= -(kLargestTablePower + static_cast<std::int64_t>(kFactorOverflowPower))) return false;
  return true;
}

// v and the conditions its operations met so far.
struct Accumulator {
  Extended v;
  Conditions conditions = 0;

  void Take(Rounded r) noexcept {
    v = r.value;
    conditions = static_cast<Conditions>(conditions | r.conditions);
  }
};

// Feeds the digits [i, end) into v, one rounded multiply and add each.
void AccumulateDigits(Accumulator& a, const unsigned char* s, std::size_t i,
                      std::size_t end) noexcept {
  constexpr Extended kTen = FromUnsigned(10);
  for (; i < end; ++i) {
    a.Take(Multiply(a.v, kTen));
    a.Take(AddSameSign(a.v, FromUnsigned(s[i] - '0')));
  }
}

// The value of a scanned text; false on overflow or an invalid operation.
bool ConvertScanned(std::string_view text, const ScannedText& t, ExtendedBits* result) noexcept {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());

  Accumulator a{FromUnsigned(t.head)};
  std::size_t skip = t.headDigits;
  const std::size_t intCount = t.intEnd - t.intBegin;
  if (skip < intCount) {
    AccumulateDigits(a, s, t.intBegin + skip, t.intEnd);
    skip = 0;
  } else {
    skip -= intCount;
  }
  AccumulateDigits(a, s, t.fracBegin + skip, t.fracEnd);

  bool factorOverflow = false;
  std::int64_t e = t.exponent;
  if (e > kLargestTablePower) {
    a.Take(Multiply(a.v, kLargePowersOfTen[9]));
    e -= kLargestTablePower;
  } else if (e < -kLargestTablePower) {
    a.Take(Divide(a.v, kLargePowersOfTen[9]));
    e += kLargestTablePower;
  }
  if (e != 0) {
    const std::uint64_t magnitude = e < 0 ? -static_cast<std::uint64_t>(e) : e;
    if (magnitude >= kFactorOverflowPower) {
      factorOverflow = true;  // a div 8 has a bit at position 10 or higher
    } else {
      const Rounded p = PowerOfTenFromTables(static_cast<unsigned>(magnitude));
      a.conditions = static_cast<Conditions>(a.conditions | p.conditions);
      a.Take(e > 0 ? Multiply(a.v, p.value) : Divide(a.v, p.value));
    }
  }
  if (t.negative) a.v = Negate(a.v);

  *result = a.v.Bits();
  return !factorOverflow && (a.conditions & (kOverflowCondition | kInvalidCondition)) == 0;
}

// The value of the common case: at most 19 digits, all summed exactly into
// `head`, and a combined exponent within +-27. Then the digits and the power
// of ten are exact, only the final multiply or divide of ConvertScanned
// rounds, and that one correctly rounded operation is done in integer
// arithmetic without the x87 (see core/extended_rounding.hpp), giving the
// same bits. No overflow or invalid operation is possible.
KORVALT_ALWAYS_INLINE ExtendedBits CommonCaseBits(bool negative, std::uint64_t head,
                                                  int exponent) noexcept {
  if (head == 0) return ExtendedBits::Make(negative, 0, 0);
  if (exponent == 0) return FromUnsigned(head, negative).Bits();  // exact, only normalised
  const RoundedValue r = RoundedScaleByPowerOfTen(head, exponent);
  return ExtendedBits::Make(negative, r.significand, r.exponent);
}

// The common case of a scanned text: every digit fits the 64-bit head and
// the combined exponent is within +-27.
bool ConvertCommonCase(const ScannedText& t, ExtendedBits* result) noexcept {
  const std::size_t digits = (t.intEnd - t.intBegin) + (t.fracEnd - t.fracBegin);
  if (t.headDigits != digits || t.exponent < -kLargestExactPowerOfTen ||
      t.exponent > kLargestExactPowerOfTen) {
    return false;
  }
  *result = CommonCaseBits(t.negative, t.head, static_cast<int>(t.exponent));
  return true;
}

// The most digits, integer and fraction together, that a short text has:
// 19 digits are below 10^19 < 2^64, and each of them is summed into the head
// (it stays at most kHeadLimit before each of them).
constexpr std::size_t kShortTextDigits = 19;
// The most digits of a short text's exponent: 999 is far below
// kMaxExponentValue.
constexpr int kShortExponentDigits = 3;

// The typed numbers are nearly always short: [sign] digits [separator
// digits] [E [sign] digits], nothing before or after, at most 19 digits and
// 3 exponent digits, and a combined exponent within +-27. Those are read
// here in one pass, without the bookkeeping of ScanText; anything else
// returns false and takes the general path. The characters are tested in
// the order ScanText tests them (sign, digits, separator, digits, E, sign,
// digits), and the first character is not a space, so ScanText accepts
// every text accepted here and reads the same sign, digits and exponent: it
// sums all of them into its head too, so ConvertCommonCase gives these same
// bits.
bool ParseShortText(std::string_view text, char separator, ExtendedBits* result) noexcept {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = s + text.size();
  if (s == end || *s == ' ') return false;
  bool negative = false;
  if (*s == '+' || *s == '-') {
    negative = *s == '-';
    ++s;
  }
  std::uint64_t head = 0;
  // Sums a run of digits into head; returns how many there were.
  const auto sumDigits = [&s, end, &head] {
    const auto* const begin = s;
    for (; s != end; ++s) {
      const unsigned digit = *s - unsigned{'0'};  // above 9 for every other character
      if (digit > 9) break;
      head = head * 10 + digit;
    }
    return static_cast<std::size_t>(s - begin);
  };
  const std::size_t intDigits = sumDigits();
  std::size_t fracDigits = 0;
  if (s != end && *s == static_cast<unsigned char>(separator)) {
    ++s;
    fracDigits = sumDigits();
  }
  // The digit count is checked after the loops, before head is used: a
  // longer run may have wrapped it.
  if (intDigits + fracDigits == 0 || intDigits + fracDigits > kShortTextDigits) return false;
  int exponent = -static_cast<int>(fracDigits);
  if (s != end && (*s == 'E' || *s == 'e')) {
    ++s;
    bool negativeExponent = false;
    if (s != end && (*s == '+' || *s == '-')) {
      negativeExponent = *s == '-';
      ++s;
    }
    const auto* const exponentBegin = s;
    int x = 0;
    for (; s != end && IsDigit(*s); ++s) {
      if (s - exponentBegin == kShortExponentDigits) return false;
      x = x * 10 + (*s - '0');
    }
    exponent += negativeExponent ? -x : x;
  }
  if (s != end || exponent < -kLargestExactPowerOfTen || exponent > kLargestExactPowerOfTen) {
    return false;
  }
  *result = CommonCaseBits(negative, head, exponent);
  return true;
}

[[noreturn]] void RaiseConvertError(std::string_view text) {
  throw EConvertError(FormatMessageText(LoadResourceString(kSConvertErrorTemplate), text));
}

}  // namespace

std::string TrimBlanks(std::string_view text) { return std::string(TrimmedBlanks(text)); }

namespace {

// Everything but the short texts: the general scan, its common case, the
// digit-by-digit conversion and the rejection. Kept out of line, so that the
// short texts pay for none of it.
[[gnu::noinline]] Extended ParseGeneralText(std::string_view text) {
  ScannedText scanned;
  bool accepted = ScanText(text, numberSettings.decimalSeparator, &scanned);
  ExtendedBits bits;
  if (accepted && ConvertCommonCase(scanned, &bits)) [[likely]]
    return Extended(bits);
  if (accepted) accepted = ConvertScanned(text, scanned, &bits);
  if (!accepted) RaiseConvertError(text);
  return Extended(bits);
}

}  // namespace

Extended ParseDecimalText(std::string_view text) {
  ExtendedBits bits;
  if (ParseShortText(text, numberSettings.decimalSeparator, &bits)) [[likely]]
    return Extended(bits);
  return ParseGeneralText(text);
}

}  // namespace korvalt
