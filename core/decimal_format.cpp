// SPDX-License-Identifier: MIT
#include "core/decimal_format.hpp"

#include <array>
#include <bit>
#include <cstring>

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

// Characters held in a word, the first in the lowest byte: short texts are
// put together in registers and stored whole.
using CharWord = std::uint64_t;

// w's eight characters into out[0 .. 8), in their order on any processor.
KORVALT_ALWAYS_INLINE void StoreChars(char* out, CharWord w) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &w, sizeof w);
  } else {
    for (std::size_t i = 0; i < sizeof w; ++i) out[i] = static_cast<char>(w >> (8 * i));
  }
}

// "00" "01" .. "99" as two characters of a word: two decimal digits at a time.
constexpr auto kDigitPairs = [] {
  std::array<std::uint16_t, 100> t{};
  for (unsigned i = 0; i < t.size(); ++i) {
    t[i] = static_cast<std::uint16_t>(('0' + i / 10) | ('0' + i % 10) << 8);
  }
  return t;
}();

// The four decimal digits of n < 10^4, leading zeros included.
KORVALT_ALWAYS_INLINE CharWord FourDigits(std::uint32_t n) noexcept {
  return kDigitPairs[n / 100] | CharWord{kDigitPairs[n % 100]} << 16;
}

// The p decimal digits of d < 10^p into out[0 .. p), two at a time from the
// right: pairs from a table, the divisions by 100 done as multiplications.
template <class Unsigned>
KORVALT_ALWAYS_INLINE void WriteDigits(Unsigned d, int p, char* out) noexcept {
  int i = p;
  for (; i >= 2; i -= 2) {
    const std::uint16_t pair = kDigitPairs[d % 100];
    out[i - 2] = static_cast<char>(pair);
    out[i - 1] = static_cast<char>(pair >> 8);
    d /= 100;
  }
  if (i == 1) out[0] = static_cast<char>('0' + d);
}

// The 18-digit integer D of |v| = significand * 2^(b - 63) and its exponent
// E, before the 10^18 carry: |v| * 10^(18 - E) rounded to a whole number,
// ties to even, from 10^17 up to 10^18 inclusive. Two ways give the same
// bits: exact integer scaling where the power 10^(18-E) is exact
// (|18-E| <= 27, magnitudes from 1E-10 up to below 1E45), else scaling by the
// rounded powers of the tables.

// The decimal exponents of the exact path: 18 - E from -27 to 27.
constexpr int kLeastExactExponent = 18 - kLargestExactPowerOfTen;
constexpr int kGreatestExactExponent = 18 + kLargestExactPowerOfTen;

// Where 10^k lies among the extended values, for the k of the exact path:
// in the binade [2^binade, 2^(binade + 1)), and a value of that binade is at
// least 10^k exactly when its significand is at least `least` (10^k's
// significand, rounded up where 10^k is no extended value).
struct PowerOfTenPlace {
  int binade;
  std::uint64_t least;
};

constexpr auto kPowerOfTenPlaces = [] {
  std::array<PowerOfTenPlace, kGreatestExactExponent - kLeastExactExponent + 1> t{};
  for (int k = kLeastExactExponent; k <= kGreatestExactExponent; ++k) {
    PowerOfTenPlace& place = t[static_cast<std::size_t>(k - kLeastExactExponent)];
    if (k >= 0) {
      // 10^k = 5^k * 2^k; 5^45 has 105 bits.
      U128 five{0, 1};
      for (int i = 0; i < k; ++i) {
        const U128 low = portable::Multiply(five.lo, 5);
        five = {five.hi * 5 + low.hi, low.lo};
      }
      const int bits =
          five.hi != 0 ? 128 - std::countl_zero(five.hi) : 64 - std::countl_zero(five.lo);
      const U128 top = ShiftLeft(five, 128 - bits);  // 5^k's bits from bit 127 down
      place.binade = k + bits - 1;
      place.least = top.hi + (top.lo != 0 ? 1 : 0);
    } else {
      // 10^k = 2^k / 5^j with j = -k and 2^(bits - 1) < 5^j < 2^bits: the
      // significand is 2^(63 + bits) / 5^j, between 2^63 and 2^64.
      const std::uint64_t five = kPowersOfFive[static_cast<std::size_t>(-k)];
      const int bits = 64 - std::countl_zero(five);
      const QuotientAndRemainder q = portable::Divide(std::uint64_t{1} << (bits - 1), 0, five);
      place.binade = k - bits;
      place.least = q.quotient + (q.remainder != 0 ? 1 : 0);
    }
  }
  return t;
}();
// No rounding up ran past 2^64 - 1 (it would have left its binade).
static_assert([] {
  for (const PowerOfTenPlace& place : kPowerOfTenPlaces) {
    if ((place.least >> 63) == 0) return false;
  }
  return true;
}());

// Decimal digits held as one whole number, and the exponent E: D, or D cut
// to P digits. A D of 0 where a way to find it does not apply.
struct WholeDigits {
  std::uint64_t whole;
  int exponent;
};

// significand * 10^s for 0 < s <= 27, rounded once to 64 bits as the x87
// multiplies by the exact power, as r.significand * 2^r.exponent. With 5^s taken
// with its top bit set, the product has 127 or 128 bits, so where the 64
// bits kept start is its top bit, with no count of leading zeros.
KORVALT_ALWAYS_INLINE RoundedValue ProductByPowerOfTen(std::uint64_t significand, int s) noexcept {
  const PowerOfFiveDivisor& five = kPowerOfFiveDivisors[static_cast<std::size_t>(s)];
  const U128 product = Multiply64(significand, five.normalised);
  const bool full = (product.hi >> 63) != 0;
  RoundedValue r;
  r.significand = full ? product.hi : product.hi << 1 | product.lo >> 63;
  const std::uint64_t cut = full ? product.lo : product.lo << 1;
  r.exponent = (full ? 64 : 63) - five.shift + s;
  if (RoundsUpToEven(r.significand, cut)) AddUnitInLastPlace(r.significand, r.exponent);
  return r;
}

// significand / 10^s for 0 < s <= 27, rounded once, as the x87 divides by
// the exact power: for magnitudes from 10^18 on, out of the common path.
[[gnu::noinline]] RoundedValue QuotientByPowerOfTen(std::uint64_t significand, int s) noexcept {
  RoundedValue r = RoundedQuotientByPowerOfFive(significand, s);
  r.exponent -= s;
  return r;
}

// D and E by exact integer scaling: |v| * 10^(18-E) rounded once to 64 bits,
// as the x87 multiplies or divides by the exact power, then to a whole
// number. E is found first from where 10^E0 lies, E0 = floor(b log10 2) + 1:
// E is E0 + 1 exactly when |v| >= 10^E0. With E exact, 10^17 <= |v| *
// 10^(18-E) < 10^18, and both ends are extended values, so the two roundings
// (each monotonic) keep D within [10^17, 10^18]: one pass, and the same D and
// E as the passes that start from E0 and correct it. (Where they start one
// too low and meet D = 10^18 they stop there, and the carry of 10^18 gives
// 10^17 one place up, which is what E itself gives: |v| * 10^(18-E) is then
// below 10^17 + 0.06.)
KORVALT_ALWAYS_INLINE WholeDigits EighteenDigitsExact(std::uint64_t significand, int b) noexcept {
  const int e0 = FloorLog10OfPowerOfTwo(b) + 1;
  if (e0 < kLeastExactExponent || e0 > kGreatestExactExponent) return {0, 0};
  const PowerOfTenPlace& place =
      kPowerOfTenPlaces[static_cast<std::size_t>(e0 - kLeastExactExponent)];
  const int e = e0 + (b == place.binade && significand >= place.least ? 1 : 0);
  // One above the exact path: the passes from E0 would have left it too.
  if (e > kGreatestExactExponent) return {0, 0};
  const int s = kMaxPrecision - e;
  const RoundedValue m = s > 0   ? ProductByPowerOfTen(significand, s)
                         : s < 0 ? QuotientByPowerOfTen(significand, -s)
                                 : RoundedValue{significand, 0};
  // m.significand * 2^-shift is the scaled value, between 2^56 and 2^60, so
  // the shift is 3 to 7. Round to a whole number, ties to even: the bits
  // below the point, moved to the top of a word, are the fraction cut off.
  const int shift = 63 - b - m.exponent;
  std::uint64_t r = m.significand >> shift;
  if (RoundsUpToEven(r, m.significand << (64 - shift))) ++r;
  return {r, e};
}

// 2^b <= |v| < 2^(b+1) puts E at floor(b log10 2) + 1 or one above; a pass
// that finds the scaled value outside [10^17, 10^18] corrects E by one, so
// three passes always suffice.
constexpr int kEstimatePasses = 3;

// The same by scaling in the extended format with the rounded powers of the
// tables: for the magnitudes where 10^(18-E) is not exact, near the ends of
// the range, out of the common path. A rounded power may put the scaled
// value of the true E just outside [10^17, 10^18], so E is not found first
// here: the passes start from floor(b log10 2) + 1 and correct it.
[[gnu::noinline]] WholeDigits EighteenDigitsScaled(std::uint64_t significand, int b) noexcept {
  constexpr Extended kLow = FromUnsigned(kIntegerPowersOfTen[17]);
  constexpr Extended kHigh = FromUnsigned(kIntegerPowersOfTen[18]);
  const Extended magnitude(ExtendedBits::Make(false, significand, b - 63));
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
  return {static_cast<std::uint64_t>(ToInteger(m).value), e};
}

KORVALT_ALWAYS_INLINE WholeDigits EighteenDigitsOfNormal(ExtendedBits bits) noexcept {
  const WholeDigits d = EighteenDigitsExact(bits.significand, bits.Exponent());
  return d.whole != 0 ? d : EighteenDigitsScaled(bits.significand, bits.Exponent());
}

// D cut to p digits, as a whole number from 10^(p-1) to below 10^p (trailing
// zeros kept), and its exponent. Half up on the 18 digits: digit P+1
// decides, so D goes up by half a unit of digit P and is cut there; D + 5 *
// 10^(17-p) stays below 2^60, and the cut is one multiplication. A D of
// 10^18 gives 10^p as a rounding up to it does: both become 10^(p-1), one
// place up.
KORVALT_ALWAYS_INLINE WholeDigits CutToPrecision(WholeDigits d, int p) noexcept {
  const auto cut = static_cast<std::size_t>(kMaxPrecision - p);
  std::uint64_t digits = DivideByPowerOfTen(d.whole + (kIntegerPowersOfTen[cut] >> 1), cut);
  int e = d.exponent;
  if (digits == kIntegerPowersOfTen[static_cast<std::size_t>(p)]) {
    digits = kIntegerPowersOfTen[static_cast<std::size_t>(p - 1)];
    ++e;
  }
  return {digits, e};
}

// The decimal form from the value's bits.
DecimalForm DecimalFormOfBits(ExtendedBits bits, int precision) noexcept {
  const int p = ClampPrecision(precision);
  DecimalForm form;
  // Zero and denormals, and (never passed by the program) infinities, NaNs
  // and unnormals, which have no decimal form: all give the zero form.
  if (!bits.IsNormal()) return form;
  const WholeDigits r = CutToPrecision(EighteenDigitsOfNormal(bits), p);
  if (r.whole <= UINT32_MAX) {
    WriteDigits(static_cast<std::uint32_t>(r.whole), p, form.digits);  // cheaper arithmetic
  } else {
    WriteDigits(r.whole, p, form.digits);
  }
  int count = p;
  while (form.digits[count - 1] == '0') form.digits[--count] = '\0';
  form.count = static_cast<std::uint8_t>(count);
  form.exponent = static_cast<std::int16_t>(r.exponent);
  form.negative = bits.IsNegative();
  return form;
}

// The form laid out from out[0] on, for a clamped precision p; returns the
// length, at most p + 8.
int LayOut(const DecimalForm& form, int p, char separator, char* out) noexcept {
  const int k = form.count <= kMaxPrecision ? form.count : kMaxPrecision;
  const int e = form.exponent;
  const char* d = form.digits;
  int n = 0;
  if (form.negative) out[n++] = '-';
  if (e > p || e < -3) {
    out[n++] = k > 0 ? d[0] : '0';
    if (k > 1) {
      out[n++] = separator;
      for (int i = 1; i < k; ++i) out[n++] = d[i];
    }
    out[n++] = 'E';
    int x = e - 1;
    if (x < 0) {
      out[n++] = '-';
      x = -x;
    }
    char rev[8];
    int r = 0;
    do {
      rev[r++] = static_cast<char>('0' + x % 10);
      x /= 10;
    } while (x != 0);
    while (r > 0) out[n++] = rev[--r];
  } else if (e >= 1) {
    for (int i = 0; i < e; ++i) out[n++] = i < k ? d[i] : '0';
    if (k > e) {
      out[n++] = separator;
      for (int i = e; i < k; ++i) out[n++] = d[i];
    }
  } else {
    out[n++] = '0';
    if (k > 0) {
      out[n++] = separator;
      for (int i = 0; i < -e; ++i) out[n++] = '0';
      for (int i = 0; i < k; ++i) out[n++] = d[i];
    }
  }
  return n;
}

// The text is written straight into its string, made long enough first and
// cut to length after: up to P = 7 the string's own small buffer holds it,
// so nothing is allocated, and no character is read back.
std::string LaidOutText(const DecimalForm& form, int precision, char separator) {
  const int p = ClampPrecision(precision);
  std::string text(static_cast<std::size_t>(p + 8), '\0');
  text.resize(static_cast<std::size_t>(LayOut(form, p, separator, text.data())));
  return text;
}

// Up to this many digits a text is put together in words, each stored with
// one 8-byte store into the string's own buffer: the longest reach is a
// sign, d1, the separator and four digits, then a word for the exponent
// part, 1 + 6 + 8 characters, within the 15 that a string holds without
// allocating.
constexpr int kWordPrecision = 5;
constexpr std::size_t kShortTextRoom = 15;

// The text of a normal value's p <= kWordPrecision digits, written straight
// into its string.
KORVALT_ALWAYS_INLINE std::string ShortText(WholeDigits r, bool negative, int p, char separator) {
  const auto d = static_cast<std::uint32_t>(r.whole);  // below 10^5
  // d1 .. dp, trailing zeros included.
  const CharWord digits =
      p <= 4 ? FourDigits(d) >> (8 * (4 - p)) : ('0' + d / 10000) | FourDigits(d % 10000) << 8;
  // Without the characters "0" the digits are their values, zero only for
  // the trailing zeros: the highest nonzero byte is the last digit kept.
  constexpr CharWord kZeros = 0x3030303030303030u;
  const int k = (std::bit_width(digits - (kZeros >> (8 * (8 - p)))) + 7) / 8;
  const CharWord s = static_cast<unsigned char>(separator);
  const int e = r.exponent;

  std::string text(kShortTextRoom, '\0');
  char* const start = text.data();
  char* out = start;
  *out = '-';
  out += negative ? 1 : 0;
  if (e > p || e < -3) {
    // d1, then the separator and d2 .. dk when k > 1; then "E", "-" for a
    // negative exponent and its one to four digits.
    if (k > 1) {
      StoreChars(out, (digits & 0xFF) | s << 8 | (digits >> 8) << 16);
      out += k + 1;
    } else {
      StoreChars(out, digits);
      out += 1;
    }
    int x = e - 1;
    CharWord exponent = 'E';
    int length = 1;
    if (x < 0) {
      exponent |= CharWord{'-'} << 8;
      length = 2;
      x = -x;
    }
    // One digit, or two from the pair table; three or four only near the
    // ends of the range.
    const auto u = static_cast<std::uint32_t>(x);
    if (u < 10) {
      exponent |= CharWord{'0' + u} << (8 * length);
      length += 1;
    } else if (u < 100) {
      exponent |= CharWord{kDigitPairs[u]} << (8 * length);
      length += 2;
    } else {
      const int count = u < 1000 ? 3 : 4;
      exponent |= (FourDigits(u) >> (8 * (4 - count))) << (8 * length);
      length += count;
    }
    StoreChars(out, exponent);
    out += length;
  } else if (e >= 1) {
    // The first e digits (the trailing zeros among them), then the separator
    // and the rest when k > e.
    if (k > e) {
      const CharWord head = digits & ((CharWord{1} << (8 * e)) - 1);
      StoreChars(out, head | s << (8 * e) | (digits >> (8 * e)) << (8 * (e + 1)));
      out += k + 1;
    } else {
      StoreChars(out, digits);
      out += e;
    }
  } else {
    // "0", the separator and -e zeros, then the digits over the zeros that
    // follow.
    StoreChars(out, '0' | s << 8 | kZeros << 16);
    StoreChars(out + 2 - e, digits);
    out += 2 - e + k;
  }
  text.resize(static_cast<std::size_t>(out - start));
  return text;
}

// Zero, denormals, infinities and NaNs, and more digits than a word holds.
[[gnu::noinline]] std::string FormatOtherwise(ExtendedBits bits, int p) {
  if (bits.IsSpecial()) {
    if (!bits.IsInfinity()) return "NAN";
    return bits.IsNegative() ? "-INF" : "INF";
  }
  if (bits.BiasedExponent() == 0) return "0";  // zero and denormals: the zero form
  if (!bits.IsNormal()) return "NAN";          // an unnormal
  return LaidOutText(DecimalFormOfBits(bits, p), p, numberSettings.decimalSeparator);
}

}  // namespace

DecimalForm MakeDecimalForm(Extended value, int precision) noexcept {
  return DecimalFormOfBits(value.Bits(), precision);
}

std::string LayoutDecimalForm(const DecimalForm& form, int precision, char separator) {
  return LaidOutText(form, precision, separator);
}

std::string FormatSignificant(Extended value, int precision) {
  const ExtendedBits bits = value.Bits();
  const int p = ClampPrecision(precision);
  if (!bits.IsNormal() || p > kWordPrecision) return FormatOtherwise(bits, p);
  const WholeDigits d = EighteenDigitsOfNormal(bits);
  const bool negative = bits.IsNegative();
  const char separator = numberSettings.decimalSeparator;
  // The results are shown with 4 digits: their layout has its shifts and
  // powers of ten made constants.
  if (p == 4) return ShortText(CutToPrecision(d, 4), negative, 4, separator);
  return ShortText(CutToPrecision(d, p), negative, p, separator);
}

}  // namespace korvalt
