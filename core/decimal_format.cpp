#include "core/decimal_format.hpp"

#include <cstring>

#include "core/extended_rounding.hpp"
#include "core/fpu.hpp"
#include "core/number_settings.hpp"
#include "core/powers_of_ten.hpp"

namespace korvalt {

namespace {

constexpr int kMinPrecision = 2;
constexpr int kMaxPrecision = 18;

constexpr int ClampPrecision(int precision) {
  return precision < kMinPrecision ? kMinPrecision
         : precision > kMaxPrecision ? kMaxPrecision
                                     : precision;
}

// 10^0 .. 10^19 as integers.
constexpr std::uint64_t kIntegerPowersOfTen[20] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};

// 10^0 .. 10^27: all exact in the extended format (5^27 < 2^64).
constexpr Extended kExactPowersOfTen[28] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L,
};

Extended PowerOfTen(unsigned a) noexcept {
  return a < 28 ? kExactPowersOfTen[a] : PowerOfTenFromTables(a);
}

// m * 10^s. A factor above the extended range (s beyond 4932, only for
// magnitudes near the smallest normal value) is applied in two steps.
Extended ScaleByPowerOfTen(Extended m, int s) noexcept {
  if (s < 0) return m / PowerOfTen(static_cast<unsigned>(-s));
  if (s > kLargestTablePower) {
    m *= kLargePowersOfTen[9];
    s -= kLargestTablePower;
  }
  return m * PowerOfTen(static_cast<unsigned>(s));
}

// Rounds to a whole number in the current rounding mode (nearest, ties to
// even, under the conversion mode).
Extended RoundToWhole(Extended x) noexcept {
  asm("frndint" : "+t"(x));
  return x;
}

// A whole number from 0 to 2^63 - 1 as an integer. fistp stores it exactly
// in any rounding mode, unlike a C++ cast, which would switch the control
// word to truncation and back.
std::uint64_t WholeToInteger(Extended x) noexcept {
  std::int64_t r;
  asm("fistpll %0" : "=m"(r) : "t"(x) : "st");
  return static_cast<std::uint64_t>(r);
}

struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t signExponent;
};

ExtendedBits BitsOf(Extended value) noexcept {
  ExtendedBits bits;
  unsigned char raw[sizeof(Extended)];
  std::memcpy(raw, &value, sizeof raw);
  std::memcpy(&bits.significand, raw, 8);
  std::memcpy(&bits.signExponent, raw + 8, 2);
  return bits;
}

// floor(b * log10(2)), exact for every binary exponent of the extended range.
constexpr int FloorLog10OfPowerOfTwo(int b) {
  return static_cast<int>((static_cast<std::int64_t>(b) * 646456993) >> 31);
}

// The 18-digit integer of |v| = significand * 2^(b - 63) and its exponent E,
// before the 10^18 carry: from 10^17 up to 10^18 inclusive. Two ways give
// the same bits: integer arithmetic where the power 10^(18-E) is exact
// (|18-E| <= 27, magnitudes from about 1E-10 to 1E45), else the x87.

// 2^b <= |v| < 2^(b+1) puts E at floor(b log10 2) + 1 or one above; a pass
// that finds the scaled value outside [10^17, 10^18] corrects E by one, so
// three passes always suffice.
constexpr int kEstimatePasses = 3;

bool EighteenDigitsExact(std::uint64_t significand, int b, int* exponent,
                         std::uint64_t* whole) noexcept {
  int e = FloorLog10OfPowerOfTwo(b) + 1;
  for (int pass = 0; pass < kEstimatePasses; ++pass) {
    const int s = 18 - e;
    if (s < -27 || s > 27) return false;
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
    // Round to a whole number, ties to even.
    std::uint64_t r = m.significand;
    if (shift > 0) {
      r = m.significand >> shift;
      const std::uint64_t rest = m.significand & ((1ULL << shift) - 1);
      const std::uint64_t half = 1ULL << (shift - 1);
      if (rest > half || (rest == half && (r & 1))) ++r;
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

std::uint64_t EighteenDigitsX87(Extended magnitude, int b, int* exponent) noexcept {
  int e = FloorLog10OfPowerOfTwo(b) + 1;
  std::uint64_t whole;
  {
    ConversionFpuMode mode;
    asm volatile("" : "+m"(magnitude), "+m"(e) : : "memory");
    Extended m = 0;
    for (int pass = 0; pass < kEstimatePasses; ++pass) {
      m = RoundToWhole(ScaleByPowerOfTen(magnitude, 18 - e));
      if (m < 1e17L) {
        --e;
      } else if (m > 1e18L) {
        ++e;
      } else {
        break;
      }
    }
    if (!(m >= 1e17L)) m = 1e17L;
    if (!(m <= 1e18L)) m = 1e18L;
    whole = WholeToInteger(m);
    asm volatile("" : "+m"(whole) : : "memory");
  }
  *exponent = e;
  return whole;
}

// Leaves the x87 exception flags clear when no x87 arithmetic has run since
// the status word was read; fnclex, which is slow, only when one was set.
void LeaveFpuFlagsClear(std::uint16_t statusOnEntry) noexcept {
  if (statusOnEntry & kFpuAllFlags) ClearFpuExceptions();
}

// The decimal form from the value's bits; statusOnEntry is the status word
// read before any x87 work of the call.
DecimalForm DecimalFormOfBits(const ExtendedBits& bits, int precision,
                              std::uint16_t statusOnEntry) noexcept {
  const int p = ClampPrecision(precision);
  DecimalForm form;
  const int biased = bits.signExponent & 0x7FFF;
  // Zero and denormals, and (never passed by the program) infinities, NaNs
  // and unnormals, which have no decimal form: all give the zero form.
  if (biased == 0 || biased == 0x7FFF || (bits.significand >> 63) == 0) {
    LeaveFpuFlagsClear(statusOnEntry);
    return form;
  }

  const bool negative = (bits.signExponent & 0x8000) != 0;
  const int b = biased - 16383;
  int e = 0;
  std::uint64_t digits = 0;
  if (EighteenDigitsExact(bits.significand, b, &e, &digits)) {
    LeaveFpuFlagsClear(statusOnEntry);
  } else {
    // Under the conversion mode, which clears the flags on the way out.
    digits = EighteenDigitsX87(MakeExtended(false, bits.significand, b - 63), b, &e);
  }
  if (digits == kIntegerPowersOfTen[18]) {
    digits = kIntegerPowersOfTen[17];
    ++e;
  }

  // Half up on the decimal digits: only digit P+1 decides.
  if (p < kMaxPrecision) {
    // d1 .. d(P+1). The program always asks for 4 digits: a constant
    // divisor there becomes a multiplication.
    digits = p == 4 ? digits / kIntegerPowersOfTen[13] : digits / kIntegerPowersOfTen[17 - p];
    const std::uint64_t next = digits % 10;
    digits /= 10;
    if (next >= 5 && ++digits == kIntegerPowersOfTen[p]) {
      digits = kIntegerPowersOfTen[p - 1];
      ++e;
    }
  }
  // digits now has exactly p decimal digits; trailing zeros are dropped.
  if (digits <= UINT32_MAX) {
    auto d = static_cast<std::uint32_t>(digits);  // 32-bit division is cheaper
    for (int i = p - 1; i >= 0; --i) {
      form.digits[i] = static_cast<char>('0' + d % 10);
      d /= 10;
    }
  } else {
    for (int i = p - 1; i >= 0; --i) {
      form.digits[i] = static_cast<char>('0' + digits % 10);
      digits /= 10;
    }
  }
  int count = p;
  while (form.digits[count - 1] == '0') form.digits[--count] = '\0';
  form.count = static_cast<std::uint8_t>(count);
  form.exponent = static_cast<std::int16_t>(e);
  form.negative = negative;
  return form;
}

}  // namespace

DecimalForm MakeDecimalForm(Extended value, int precision) noexcept {
  const std::uint16_t statusOnEntry = FpuStatusWordInline();
  return DecimalFormOfBits(BitsOf(value), precision, statusOnEntry);
}

std::string LayoutDecimalForm(const DecimalForm& form, int precision, char separator) {
  const int p = ClampPrecision(precision);
  const int k = form.count <= kMaxPrecision ? form.count : kMaxPrecision;
  const int e = form.exponent;
  const char* d = form.digits;

  // Written in place: P + 8 characters always suffice, and for P = 4 they
  // fit the string's own small buffer, so nothing is allocated.
  std::string out(static_cast<std::size_t>(p + 8), '\0');
  char* buf = out.data();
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
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string FormatSignificant(Extended value, int precision) {
  const std::uint16_t statusOnEntry = FpuStatusWordInline();
  const ExtendedBits bits = BitsOf(value);
  if ((bits.signExponent & 0x7FFF) == 0x7FFF) {
    LeaveFpuFlagsClear(statusOnEntry);
    if ((bits.significand << 1) != 0) return "NAN";
    return (bits.signExponent & 0x8000) ? "-INF" : "INF";
  }
  if ((bits.signExponent & 0x7FFF) != 0 && (bits.significand >> 63) == 0) {
    LeaveFpuFlagsClear(statusOnEntry);
    return "NAN";
  }
  return LayoutDecimalForm(DecimalFormOfBits(bits, precision, statusOnEntry), precision,
                           numberSettings.decimalSeparator);
}

}  // namespace korvalt
