// SPDX-License-Identifier: MIT
#include "core/decimal_format.hpp"

#include "core/extended_bits.hpp"
#include "core/extended_rounding.hpp"
#include "core/extended_arithmetic.hpp"
#include "core/number_settings.hpp"
#include "core/powers_of_ten.hpp"
#include "core/round_to_nearest.hpp"

namespace korvalt {

namespace {

constexpr int kMinPrecision = 2;
constexpr int kMaxPrecision = 18;

constexpr int ClampPrecision(int precision) {
  return precision < kMinPrecision   ? kMinPrecision
         : precision > kMaxPrecision ? kMaxPrecision
                                     : precision;
}

Extended PowerOfTen(unsigned a) noexcept {
  return a <= kLargestExactPowerOfTen ? kExactPowersOfTen[a] : PowerOfTenFromTables(a).value;
}

// m * 10^s, each step rounded. A factor above the extended range (s beyond
// 4932, only for magnitudes near the smallest normal value) is applied in
// two steps.
Extended ScaleByPowerOfTen(Extended m, int s) noexcept {
  if (s < 0) return Divide(m, PowerOfTen(static_cast<unsigned>(-s))).value;
  if (s > kLargestTablePower) {
    m = Multiply(m, kLargePowersOfTen[9]).value;
    s -= kLargestTablePower;
  }
  return Multiply(m, PowerOfTen(static_cast<unsigned>(s))).value;
}

// "00" "01" .. "99": two decimal digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The p decimal digits of d < 10^p into out[0 .. p), two at a time from the
// right: pairs from a table, the divisions by 100 done as multiplications.
template <class Unsigned>
KORVALT_ALWAYS_INLINE void WriteDigits(Unsigned d, int p, char* out) noexcept {
  int i = p;
  for (; i >= 2; i -= 2) {
    const char* pair = kDigitPairs + 2 * (d % 100);
    out[i - 2] = pair[0];
    out[i - 1] = pair[1];
    d /= 100;
  }
  if (i == 1) out[0] = static_cast<char>('0' + d);
}

// The 18-digit integer of |v| = significand * 2^(b - 63) and its exponent E,
// before the 10^18 carry: from 10^17 up to 10^18 inclusive. Two ways give
// the same bits: exact integer scaling where the power 10^(18-E) is exact
// (|18-E| <= 27, magnitudes from about 1E-10 to 1E45), else scaling by the
// rounded powers of the tables.

// 2^b <= |v| < 2^(b+1) puts E at floor(b log10 2) + 1 or one above; a pass
// that finds the scaled value outside [10^17, 10^18] corrects E by one, so
// three passes always suffice.
constexpr int kEstimatePasses = 3;

KORVALT_ALWAYS_INLINE bool EighteenDigitsExact(std::uint64_t significand, int b, int* exponent,
                                               std::uint64_t* whole) noexcept {
  int e = FloorLog10OfPowerOfTwo(b) + 1;
  for (int pass = 0; pass < kEstimatePasses; ++pass) {
    const int s = 18 - e;
    if (s < -kLargestExactPowerOfTen || s > kLargestExactPowerOfTen) return false;
    const RoundedValue m = RoundedScaleByPowerOfTen(significand, s);
    const int shift = -(m.exponent + b - 63);  // m = significand * 2^-shift
    if (shift < 0) {
      ++e;
      continue;
    }
    if (shift > 63) {
      --e;
      continue;
    }
    // Round to a whole number, ties to even: the bits below the point, moved
    // to the top of a word, are the fraction cut off. r stays below 2^64
    // (the significand has 64 bits and at least one is cut).
    std::uint64_t r = m.significand;
    if (shift > 0) {
      r = m.significand >> shift;
      if (RoundsUpToEven(r, m.significand << (64 - shift))) ++r;
    }
    if (r < kIntegerPowersOfTen[17]) {
      --e;
    } else if (r > kIntegerPowersOfTen[18]) {
      ++e;
    } else {
      *exponent = e;
      *whole = r;
      return true;
    }
  }
  return false;
}

// The same by scaling in the extended format with the rounded powers of the
// tables: for the magnitudes where 10^(18-E) is not exact.
std::uint64_t EighteenDigitsScaled(Extended magnitude, int b, int* exponent) noexcept {
  constexpr Extended kLow = FromUnsigned(kIntegerPowersOfTen[17]);
  constexpr Extended kHigh = FromUnsigned(kIntegerPowersOfTen[18]);
  int e = FloorLog10OfPowerOfTwo(b) + 1;
  Extended m;
  for (int pass = 0; pass < kEstimatePasses; ++pass) {
    m = RoundToWhole(ScaleByPowerOfTen(magnitude, 18 - e)).value;
    if (IsLess(m, kLow)) {
      --e;
    } else if (IsGreater(m, kHigh)) {
      ++e;
    } else {
      break;
    }
  }
  if (IsLess(m, kLow)) m = kLow;
  if (IsGreater(m, kHigh)) m = kHigh;
  *exponent = e;
  return static_cast<std::uint64_t>(ToInteger(m).value);
}

// The decimal form from the value's bits. Inlined into both callers, so that
// FormatSignificant makes its text in one function.
KORVALT_ALWAYS_INLINE DecimalForm DecimalFormOfBits(const ExtendedBits& bits,
                                                    int precision) noexcept {
  const int p = ClampPrecision(precision);
  DecimalForm form;
  // Zero and denormals, and (never passed by the program) infinities, NaNs
  // and unnormals, which have no decimal form: all give the zero form.
  if (!bits.IsNormal()) return form;

  const int b = bits.Exponent();
  int e = 0;
  std::uint64_t digits = 0;
  if (!EighteenDigitsExact(bits.significand, b, &e, &digits)) {
    digits =
        EighteenDigitsScaled(Extended(ExtendedBits::Make(false, bits.significand, b - 63)), b, &e);
  }
  if (digits == kIntegerPowersOfTen[18]) {
    digits = kIntegerPowersOfTen[17];
    ++e;
  }

  // Half up on the decimal digits: only digit P+1 decides.
  if (p < kMaxPrecision) {
    digits = DivideByPowerOfTen(digits, static_cast<std::size_t>(17 - p));  // d1 .. d(P+1)
    const std::uint64_t next = digits % 10;
    digits /= 10;
    if (next >= 5 && ++digits == kIntegerPowersOfTen[static_cast<std::size_t>(p)]) {
      digits = kIntegerPowersOfTen[static_cast<std::size_t>(p - 1)];
      ++e;
    }
  }
  // digits now has exactly p decimal digits; trailing zeros are dropped.
  if (digits <= UINT32_MAX) {
    WriteDigits(static_cast<std::uint32_t>(digits), p, form.digits);  // cheaper arithmetic
  } else {
    WriteDigits(digits, p, form.digits);
  }
  int count = p;
  while (form.digits[count - 1] == '0') form.digits[--count] = '\0';
  form.count = static_cast<std::uint8_t>(count);
  form.exponent = static_cast<std::int16_t>(e);
  form.negative = bits.IsNegative();
  return form;
}

// The longest text: P + 8 characters for P = 18.
constexpr int kLongestText = kMaxPrecision + 8;

// The form laid out into buf, for a clamped precision p; returns the length.
// The text is written into a buffer on the stack and copied into its string
// once: for P = 4 it fits the string's own small buffer, so nothing is
// allocated.
KORVALT_ALWAYS_INLINE int LayOut(const DecimalForm& form, int p, char separator,
                                 char (&buf)[kLongestText]) noexcept {
  const int k = form.count <= kMaxPrecision ? form.count : kMaxPrecision;
  const int e = form.exponent;
  const char* d = form.digits;
  int n = 0;
  if (form.negative) buf[n++] = '-';
  if (e > p || e < -3) {
    buf[n++] = k > 0 ? d[0] : '0';
    if (k > 1) {
      buf[n++] = separator;
      for (int i = 1; i < k; ++i) buf[n++] = d[i];
    }
    buf[n++] = 'E';
    int x = e - 1;
    if (x < 0) {
      buf[n++] = '-';
      x = -x;
    }
    char rev[8];
    int r = 0;
    do {
      rev[r++] = static_cast<char>('0' + x % 10);
      x /= 10;
    } while (x != 0);
    while (r > 0) buf[n++] = rev[--r];
  } else if (e >= 1) {
    for (int i = 0; i < e; ++i) buf[n++] = i < k ? d[i] : '0';
    if (k > e) {
      buf[n++] = separator;
      for (int i = e; i < k; ++i) buf[n++] = d[i];
    }
  } else {
    buf[n++] = '0';
    if (k > 0) {
      buf[n++] = separator;
      for (int i = 0; i < -e; ++i) buf[n++] = '0';
      for (int i = 0; i < k; ++i) buf[n++] = d[i];
    }
  }
  return n;
}

KORVALT_ALWAYS_INLINE std::string LaidOutText(const DecimalForm& form, int precision,
                                              char separator) {
  char buf[kLongestText];
  const int n = LayOut(form, ClampPrecision(precision), separator, buf);
  return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace

DecimalForm MakeDecimalForm(Extended value, int precision) noexcept {
  return DecimalFormOfBits(value.Bits(), precision);
}

std::string LayoutDecimalForm(const DecimalForm& form, int precision, char separator) {
  return LaidOutText(form, precision, separator);
}

std::string FormatSignificant(Extended value, int precision) {
  const ExtendedBits& bits = value.Bits();
  if (bits.IsSpecial()) {
    if (!bits.IsInfinity()) return "NAN";
    return bits.IsNegative() ? "-INF" : "INF";
  }
  if (bits.BiasedExponent() != 0 && !bits.IsNormal()) return "NAN";  // an unnormal
  return LaidOutText(DecimalFormOfBits(bits, precision), precision,
                     numberSettings.decimalSeparator);
}

}  // namespace korvalt
