// SPDX-License-Identifier: MIT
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

// The largest exponent value a text may carry.
constexpr std::uint32_t kMaxExponentValue = 4999;

// A scaling power 10^a with a div 8 at 2^10 or more (a >= 8192) is beyond
// the extended range.
constexpr std::uint64_t kFactorOverflowPower = 8192;

// The most significant digits whose whole number can stay below the largest
// extended value, about 1.19E4932: 4933 digits (10^4932 fits, 10^4933 not).
constexpr std::size_t kMostAccumulatedDigits = 4933;

// What the scan learns about an accepted text: where its integer and
// fraction digits are and how many they are, the sign, the combined
// exponent, and the digits as one whole number modulo 2^64, which is their
// exact value when there are at most 19 of them. The fraction digits follow
// the integer digits and the separator; without a separator there are none.
struct ScannedText {
  const unsigned char* intBegin;  // integer digits
  const unsigned char* intEnd;
  const unsigned char* fracEnd;  // the end of the fraction digits, or intEnd
  std::size_t digits;            // integer and fraction digits together
  std::uint64_t sum;             // the digits' whole number, modulo 2^64
  std::int64_t exponent;         // combined exponent e
  bool negative;

  const unsigned char* FracBegin() const noexcept {
    return fracEnd == intEnd ? intEnd : intEnd + 1;
  }
  std::size_t FracDigits() const noexcept {
    return static_cast<std::size_t>(fracEnd - FracBegin());
  }
};

// The most digits whose whole number is surely below 2^64: 10^19 < 2^64.
constexpr std::size_t kExactSumDigits = 19;

// The accepted form, left to right without backtracking, in one pass over
// the text [s, end): [spaces] [sign] digits [separator digits] [E [sign]
// digits] [spaces]. Pure integer work: no floating-point operation happens
// here. Inlined into ParseDecimalText, so that a typed number costs one loop
// over its characters and the choice of its conversion; of what it finds,
// the short texts need only the sum, the count of digits, the exponent and
// the sign, and keep nothing else in registers.
KORVALT_ALWAYS_INLINE bool ScanText(const unsigned char* s, const unsigned char* const end,
                                    char separator, ScannedText* out) noexcept {
  while (s != end && *s == ' ') ++s;
  if (s == end) return false;

  out->negative = *s == '-';
  if (*s == '+' || *s == '-') ++s;
  const auto* const bodyBegin = s;

  // Sums a run of digits into `sum`, wrapping past 2^64: the count of digits
  // says afterwards whether the sum is exact.
  std::uint64_t sum = 0;
  const auto sumDigits = [&s, end, &sum] {
    for (; s != end; ++s) {
      const unsigned digit = *s - unsigned{'0'};  // above 9 for every other character
      if (digit > 9) break;
      sum = sum * 10 + digit;
    }
  };
  out->intBegin = s;
  sumDigits();
  out->intEnd = s;
  std::int64_t e = 0;
  if (s != end && *s == static_cast<unsigned char>(separator)) {
    ++s;
    const auto* const fracBegin = s;
    sumDigits();
    e = fracBegin - s;  // minus the count of fraction digits
  }
  out->fracEnd = s;
  out->sum = sum;
  if (s == bodyBegin) return false;  // neither a digit nor the separator
  out->digits = static_cast<std::size_t>(out->intEnd - bodyBegin) - static_cast<std::size_t>(e);

  if (s != end && (*s == 'E' || *s == 'e')) {
    ++s;
    bool negativeExponent = false;
    if (s != end && (*s == '+' || *s == '-')) {
      negativeExponent = *s == '-';
      ++s;
    }
    std::uint32_t x = 0;
    for (; s != end; ++s) {
      const unsigned digit = *s - unsigned{'0'};
      if (digit > 9) break;
      x = x * 10 + digit;
      if (x > kMaxExponentValue) return false;  // also keeps x from wrapping
    }
    e += negativeExponent ? -static_cast<std::int64_t>(x) : x;
  }
  out->exponent = e;

  while (s != end && *s == ' ') ++s;
  return s == end;
}

// While the accumulator is at most this bound, v * 10 + d is an integer below
// 2^64 and so exact in the extended format as well: summing those digits in
// a 64-bit integer gives the same value, bit for bit, as the extended
// accumulator would, at a fraction of the cost.
constexpr std::uint64_t kHeadLimit = (UINT64_MAX - 9) / 10;

// The leading digits of a scanned text summed while the sum stays exact (see
// kHeadLimit), and how many they are. Leading zeros add nothing, so a long
// text of small value may have all its digits in the head.
struct Head {
  std::uint64_t value = 0;
  std::size_t digits = 0;
};

Head SumHead(const ScannedText& t) noexcept {
  Head h;
  const auto take = [&h](const unsigned char* i, const unsigned char* end) {
    for (; i != end && h.value <= kHeadLimit; ++i) {
      h.value = h.value * 10 + (*i - '0');
      ++h.digits;
    }
    return i == end;
  };
  if (take(t.intBegin, t.intEnd)) take(t.FracBegin(), t.fracEnd);
  return h;
}

// The count of the integer and fraction digits from the first nonzero one on.
std::size_t SignificantDigits(const ScannedText& t) noexcept {
  const unsigned char* i = t.intBegin;
  while (i != t.intEnd && *i == '0') ++i;
  if (i != t.intEnd) return static_cast<std::size_t>(t.intEnd - i) + t.FracDigits();
  i = t.FracBegin();
  while (i != t.fracEnd && *i == '0') ++i;
  return static_cast<std::size_t>(t.fracEnd - i);
}

// The value of the common case: the digits' exact whole number `head` and a
// combined exponent within +-27. Then the digits and the power of ten are
// exact, only the final multiply or divide of ConvertDigitByDigit rounds, and
// that one correctly rounded operation is done in integer arithmetic (see
// core/extended_rounding.hpp), giving the same bits. No overflow or invalid
// operation is possible.
KORVALT_ALWAYS_INLINE ExtendedBits CommonCaseBits(bool negative, std::uint64_t head,
                                                  int exponent) noexcept {
  if (head == 0) return ExtendedBits::Make(negative, 0, 0);
  if (exponent == 0) return FromUnsigned(head, negative).Bits();  // exact, only normalised
  const RoundedValue r = RoundedScaleByPowerOfTen(head, exponent);
  return ExtendedBits::Make(negative, r.significand, r.exponent);
}

// The common case for a nonzero head and exponent, out of line: the scan
// then needs fewer registers, and reaches this by a jump with the head, the
// exponent and the sign in registers. A multiple of 5^-exponent (0.25, 6.5)
// is a whole number times a power of two, found with one multiplication,
// sooner than the product with the reciprocal, which would give the same
// bits. Each way returns on its own, so that only the quotient by the
// reciprocal saves the registers that its two wide products need, and the
// compiler is told that the head is nonzero and every result has its top
// bit set, which leaves out the tests for zero. It and ParseDecimalText
// start on a 64-byte boundary, so that their few nanoseconds do not move
// with the size of the code placed before them.
[[gnu::noinline, gnu::aligned(64)]] Extended ScaledShortText(bool negative, std::uint64_t head,
                                                             std::int64_t exponent) noexcept {
#if defined(__GNUC__)
  if (head == 0) __builtin_unreachable();  // the caller has taken zero
#endif
  const auto finish = [negative, exponent](RoundedValue r) {
#if defined(__GNUC__)
    if (r.significand >> 63 == 0) __builtin_unreachable();  // never a zero significand
#endif
    return Extended(
        ExtendedBits::Make(negative, r.significand, r.exponent + static_cast<int>(exponent)));
  };
  RoundedValue r;
  if (exponent > 0) [[unlikely]] {
    return finish(RoundedProduct(head, kPowersOfFive[static_cast<std::size_t>(exponent)]));
  }
  if (ExactQuotientByPowerOfFive(head, static_cast<int>(-exponent), &r)) return finish(r);
  return finish(RoundedQuotientByPowerOfFive(head, static_cast<int>(-exponent)));
}

constexpr bool IsCommonExponent(std::int64_t e) noexcept {
  return e >= -kLargestExactPowerOfTen && e <= kLargestExactPowerOfTen;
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

// Feeds the digits [i, end) into v, one rounded multiply and add each. The
// value and its conditions stay in scalars through the loop: copied as a
// whole, the value would go through memory as one wide word written in
// narrower parts, which the processor cannot forward and waits for.
void AccumulateDigits(Accumulator& a, const unsigned char* i, const unsigned char* end) noexcept {
  constexpr Extended kTen = FromUnsigned(10);
  Extended v = a.v;
  Conditions conditions = a.conditions;
  for (; i < end; ++i) {
    // The accumulator is above 2^60 here (the head stops above kHeadLimit)
    // and normal until it overflows to infinity.
    if (const ExtendedBits b = v.Bits(); b.IsNormal() && b.Exponent() >= 60) [[likely]] {
      const Rounded r = MultiplyByTenAndAdd(v, *i - unsigned{'0'});
      v = r.value;
      conditions = static_cast<Conditions>(conditions | r.conditions);
      continue;
    }
    const Rounded product = Multiply(v, kTen);
    v = product.value;
    conditions = static_cast<Conditions>(conditions | product.conditions);
    // Adding +0 to a non-negative value gives it back with no condition
    // (zero, normal or infinite, the only values v takes).
    if (const unsigned digit = *i - unsigned{'0'}; digit != 0) {
      const Rounded sum = AddSameSign(v, FromUnsigned(digit));
      v = sum.value;
      conditions = static_cast<Conditions>(conditions | sum.conditions);
    }
  }
  a.v = v;
  a.conditions = conditions;
}

// The plain algorithm from the head on: the remaining digits one by one into
// the extended accumulator, then the scaling; false on overflow or an invalid
// operation.
bool ConvertDigitByDigit(const ScannedText& t, Head head, ExtendedBits* result) noexcept {
  Accumulator a{FromUnsigned(head.value)};
  std::size_t skip = head.digits;
  const auto intCount = static_cast<std::size_t>(t.intEnd - t.intBegin);
  if (skip < intCount) {
    AccumulateDigits(a, t.intBegin + skip, t.intEnd);
    skip = 0;
  } else {
    skip -= intCount;
  }
  AccumulateDigits(a, t.FracBegin() + skip, t.fracEnd);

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

[[noreturn, gnu::cold, gnu::noinline]] void RaiseConvertError(const unsigned char* begin,
                                                              const unsigned char* end) {
  const std::string_view text(reinterpret_cast<const char*>(begin),
                              static_cast<std::size_t>(end - begin));
  throw EConvertError(FormatMessageText(LoadResourceString(kSConvertErrorTemplate), text));
}

// Every accepted text that is not short: more than 19 digits or a combined
// exponent beyond +-27. Kept out of line, so that the short texts pay for
// none of it: it scans the text again for the places of its digits, which
// the short texts' path then need not keep. The first scan's combined
// exponent comes along, so that a text whose exponent is sure to be
// rejected is not read again.
[[gnu::noinline]] Extended ParseLongText(const unsigned char* begin, const unsigned char* end,
                                         std::int64_t exponent) {
  // Texts that are sure to be rejected, found before the per-digit work that
  // would only find it out: a combined exponent so low that the scaling
  // factor overflows after the first step, and digits that as one whole
  // number are at least 10^4933, above the largest extended value (the
  // accumulator overflows whatever its roundings).
  if (exponent <= -(kLargestTablePower + static_cast<std::int64_t>(kFactorOverflowPower))) {
    RaiseConvertError(begin, end);
  }
  ScannedText t;
  if (!ScanText(begin, end, numberSettings.decimalSeparator, &t)) RaiseConvertError(begin, end);
  if (t.digits > kMostAccumulatedDigits && SignificantDigits(t) > kMostAccumulatedDigits) {
    RaiseConvertError(begin, end);
  }
  const Head head = SumHead(t);
  if (head.digits == t.digits && IsCommonExponent(t.exponent)) {
    return Extended(CommonCaseBits(t.negative, head.value, static_cast<int>(t.exponent)));
  }
  ExtendedBits bits;
  if (!ConvertDigitByDigit(t, head, &bits)) RaiseConvertError(begin, end);
  return Extended(bits);
}

}  // namespace

std::string TrimBlanks(std::string_view text) { return std::string(TrimmedBlanks(text)); }

[[gnu::aligned(64)]] Extended ParseDecimalText(std::string_view text) {
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = begin + text.size();
  ScannedText t;
  if (!ScanText(begin, end, numberSettings.decimalSeparator, &t)) [[unlikely]] {
    RaiseConvertError(begin, end);
  }
  // The typed numbers are nearly always short: at most 19 digits, whose sum
  // is then exact, and a combined exponent within +-27.
  if (t.digits > kExactSumDigits || !IsCommonExponent(t.exponent)) [[unlikely]] {
    return ParseLongText(begin, end, t.exponent);
  }
  if (t.sum == 0) return Extended(ExtendedBits::Make(t.negative, 0, 0));
  if (t.exponent == 0) return FromUnsigned(t.sum, t.negative);  // exact, only normalised
  return ScaledShortText(t.negative, t.sum, t.exponent);
}

}  // namespace korvalt
