// SPDX-License-Identifier: MIT
#pragma once
// Arithmetic on extended values in integer code: each operation gives the
// bits that the x87 gives at 64-bit precision with rounding to nearest (ties
// to even) and every exception masked, and says which exceptions it met as
// an explicit result. No processor state is read or changed, so the same
// bits come out on every processor, and a caller's floating-point mode and
// flags are never touched.
//
// The x87's rules that matter here, all reproduced:
//   - one rounding to 64 bits; a result below the normal range is rounded
//     once at its denormal position, and may round up to the smallest normal;
//   - underflow is flagged when the result is tiny after rounding (with an
//     unbounded exponent) and inexact; overflow gives infinity and flags
//     overflow and inexact;
//   - a denormal operand (also one with its integer bit set) is flagged;
//   - NaNs: a signalling NaN is flagged invalid and quietened; of two NaNs
//     the quiet one wins over a signalling one, else the larger significand,
//     else the positive one; an invalid operation (0 * inf, 0 / 0, inf / inf,
//     an unnormal operand) gives the default NaN, negative with significand
//     0xC000000000000000.
// tests/core/extended_differential_test.cpp checks all of it against the x87.
#include <bit>
#include <cstdint>

#include "core/extended.hpp"
#include "core/round_to_nearest.hpp"
#include "core/wide_integer.hpp"

// The common paths of the operations are small and sit on the hot path of
// every conversion and product: they are always inlined where the compiler
// can be told so.
#if defined(__GNUC__)
#define KORVALT_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define KORVALT_ALWAYS_INLINE inline
#endif

namespace korvalt {

// The exceptions an operation meets, at the bit positions of the x87's flags.
using Conditions = std::uint16_t;
inline constexpr Conditions kInvalidCondition = 0x01;
inline constexpr Conditions kDenormalCondition = 0x02;  // a denormal operand
inline constexpr Conditions kZeroDivideCondition = 0x04;
inline constexpr Conditions kOverflowCondition = 0x08;
inline constexpr Conditions kUnderflowCondition = 0x10;
inline constexpr Conditions kInexactCondition = 0x20;

// A rounded result and the conditions that producing it met.
struct Rounded {
  Extended value;
  Conditions conditions = 0;
};

inline constexpr Extended kDefaultNaN{0xC000000000000000u, 0xFFFF};

namespace extended_detail {

using Bits = ExtendedBits;

constexpr std::uint16_t SignOf(bool negative) noexcept { return negative ? Bits::kSignBit : 0; }

constexpr Extended Infinity(bool negative) noexcept {
  return Extended(Bits::kIntegerBit, static_cast<std::uint16_t>(SignOf(negative) | 0x7FFF));
}

constexpr Extended Zero(bool negative) noexcept { return Extended(0, SignOf(negative)); }

// A finite nonzero operand as significand * 2^(exponent - 63), the
// significand normalised to bit 63 (denormals included).
struct Unpacked {
  std::uint64_t significand;
  int exponent;
};

constexpr Unpacked Unpack(Bits b) noexcept {
  if (b.BiasedExponent() != 0) return {b.significand, b.Exponent()};
  const int z = std::countl_zero(b.significand);
  return {b.significand << z, 1 - Bits::kExponentBias - z};
}

// The NaN result of an operation with a NaN operand (either may be one).
constexpr Rounded PropagateNaN(Bits a, Bits b) noexcept {
  const bool aNaN = a.IsNaN(), bNaN = b.IsNaN();
  const bool aSignalling = aNaN && (a.significand & Bits::kQuietBit) == 0;
  const bool bSignalling = bNaN && (b.significand & Bits::kQuietBit) == 0;
  a.significand |= Bits::kQuietBit;
  b.significand |= Bits::kQuietBit;
  const Conditions c = aSignalling || bSignalling ? kInvalidCondition : 0;
  Bits r = a;
  if (!aNaN || (aSignalling && bNaN && !bSignalling)) {
    r = b;
  } else if (bNaN && aSignalling == bSignalling) {
    if (a.significand != b.significand) {
      r = a.significand > b.significand ? a : b;
    } else {
      r = a.signExponent < b.signExponent ? a : b;
    }
  }
  return {Extended(r), c};
}

// RoundAndPack for a result below the normal range (biased exponent < 1).
constexpr Rounded RoundTiny(bool negative, int biased, U128 m, Conditions c) noexcept {
  // Tiny unless rounding to 64 bits would have carried it up to the
  // smallest normal.
  const bool tiny = biased < 0 || m.hi != UINT64_MAX || !RoundsUpToEven(m.hi, m.lo);
  const U128 d = ShiftRightSticky(m, 1 - biased);
  std::uint64_t sig = d.hi;
  if (d.lo != 0) {
    c |= kInexactCondition;
    if (tiny) c |= kUnderflowCondition;
    if (RoundsUpToEven(sig, d.lo)) ++sig;  // at most 2^63: the smallest normal
  }
  const int packed = (sig & Bits::kIntegerBit) != 0 ? 1 : 0;
  return {Extended(sig, static_cast<std::uint16_t>(SignOf(negative) | packed)), c};
}

// Rounds sign * (m.hi + m.lo / 2^64) * 2^(exponent - 63) to the extended
// format, m.hi with its top bit set and every bit below m.lo ORed into its
// bit 0.
KORVALT_ALWAYS_INLINE constexpr Rounded RoundAndPack(bool negative, int exponent, U128 m,
                                                     Conditions c) noexcept {
  int biased = exponent + Bits::kExponentBias;
  if (biased < 1) [[unlikely]] {
    return RoundTiny(negative, biased, m, c);
  }
  std::uint64_t sig = m.hi;
  if (m.lo != 0) {
    c |= kInexactCondition;
    if (RoundsUpToEven(sig, m.lo)) AddUnitInLastPlace(sig, biased);
  }
  if (biased >= 0x7FFF) [[unlikely]] {
    return {Infinity(negative),
            static_cast<Conditions>(c | kOverflowCondition | kInexactCondition)};
  }
  return {Extended(sig, static_cast<std::uint16_t>(SignOf(negative) | biased)), c};
}

KORVALT_ALWAYS_INLINE constexpr Rounded MultiplyUnpacked(bool negative, Unpacked a, Unpacked b,
                                                         Conditions c) noexcept {
  // a * b = p * 2^(ea + eb - 126), p = sa * sb in [2^126, 2^128).
  U128 p = Multiply64(a.significand, b.significand);
  int exponent = a.exponent + b.exponent + 1;
  if ((p.hi >> 63) == 0) {
    p = ShiftLeft(p, 1);
    --exponent;
  }
  return RoundAndPack(negative, exponent, p, c);
}

constexpr Rounded MultiplySpecial(Bits a, Bits b) noexcept {
  const bool negative = a.IsNegative() != b.IsNegative();
  if (a.IsUnsupported() || b.IsUnsupported()) return {kDefaultNaN, kInvalidCondition};
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const Conditions denormal = a.IsDenormal() || b.IsDenormal() ? kDenormalCondition : 0;
  if (a.IsInfinity() || b.IsInfinity()) {
    if (a.IsZero() || b.IsZero()) return {kDefaultNaN, kInvalidCondition};
    return {Infinity(negative), denormal};
  }
  if (a.IsZero() || b.IsZero()) return {Zero(negative), denormal};
  return MultiplyUnpacked(negative, Unpack(a), Unpack(b), denormal);
}

// a / b for normalised significands: the quotient's 64 bits, 64 more and a
// sticky bit.
constexpr Rounded DivideUnpacked(bool negative, Unpacked a, Unpacked b, Conditions c) noexcept {
  // With sa < sb, sa * 2^64 / sb lies in [2^63, 2^64); otherwise
  // sa * 2^63 / sb does. The dividend's high word is below sb either way.
  int exponent = a.exponent - b.exponent;
  std::uint64_t hi = a.significand, lo = 0;
  if (a.significand < b.significand) {
    --exponent;
  } else {
    lo = a.significand << 63;
    hi = a.significand >> 1;
  }
  const QuotientAndRemainder q1 = Divide128(hi, lo, b.significand);
  const QuotientAndRemainder q2 = Divide128(q1.remainder, 0, b.significand);
  return RoundAndPack(negative, exponent,
                      {q1.quotient, q2.quotient | (q2.remainder != 0 ? 1u : 0u)}, c);
}

constexpr Rounded DivideSpecial(Bits a, Bits b) noexcept {
  const bool negative = a.IsNegative() != b.IsNegative();
  if (a.IsUnsupported() || b.IsUnsupported()) return {kDefaultNaN, kInvalidCondition};
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  if (a.IsInfinity()) {
    if (b.IsInfinity()) return {kDefaultNaN, kInvalidCondition};
    return {Infinity(negative), b.IsDenormal() ? kDenormalCondition : Conditions{0}};
  }
  if (b.IsInfinity()) return {Zero(negative), a.IsDenormal() ? kDenormalCondition : Conditions{0}};
  if (b.IsZero()) {
    if (a.IsZero()) return {kDefaultNaN, kInvalidCondition};
    return {Infinity(negative), kZeroDivideCondition};
  }
  const Conditions denormal = a.IsDenormal() || b.IsDenormal() ? kDenormalCondition : 0;
  if (a.IsZero()) return {Zero(negative), denormal};
  return DivideUnpacked(negative, Unpack(a), Unpack(b), denormal);
}

KORVALT_ALWAYS_INLINE constexpr Rounded AddMagnitudes(bool negative, Unpacked a, Unpacked b,
                                                      Conditions c) noexcept {
  if (a.exponent < b.exponent) {
    const Unpacked t = a;
    a = b;
    b = t;
  }
  const U128 small = ShiftRightSticky({b.significand, 0}, a.exponent - b.exponent);
  std::uint64_t hi = a.significand + small.hi;
  std::uint64_t lo = small.lo;
  int exponent = a.exponent;
  if (hi < a.significand) {  // a carry out of bit 63
    lo = (hi << 63) | (lo >> 1) | (lo & 1);
    hi = (hi >> 1) | Bits::kIntegerBit;
    ++exponent;
  }
  return RoundAndPack(negative, exponent, {hi, lo}, c);
}

constexpr Rounded AddSpecial(Bits a, Bits b) noexcept {
  const bool negative = a.IsNegative();
  if (a.IsUnsupported() || b.IsUnsupported()) return {kDefaultNaN, kInvalidCondition};
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const Conditions denormal = a.IsDenormal() || b.IsDenormal() ? kDenormalCondition : 0;
  if (a.IsInfinity() || b.IsInfinity()) return {Infinity(negative), denormal};
  if (a.IsZero() && b.IsZero()) return {Zero(negative), 0};
  if (a.IsZero() || b.IsZero()) {
    const Bits x = a.IsZero() ? b : a;
    // A denormal stays as it is; a pseudo-denormal is written normally.
    return RoundAndPack(negative, Unpack(x).exponent, {Unpack(x).significand, 0}, denormal);
  }
  return AddMagnitudes(negative, Unpack(a), Unpack(b), denormal);
}

}  // namespace extended_detail

// a * b.
KORVALT_ALWAYS_INLINE constexpr Rounded Multiply(Extended x, Extended y) noexcept {
  const ExtendedBits a = x.Bits(), b = y.Bits();
  if (a.IsNormal() && b.IsNormal()) [[likely]] {
    return extended_detail::MultiplyUnpacked(a.IsNegative() != b.IsNegative(),
                                             {a.significand, a.Exponent()},
                                             {b.significand, b.Exponent()}, 0);
  }
  return extended_detail::MultiplySpecial(a, b);
}

// a / b.
constexpr Rounded Divide(Extended x, Extended y) noexcept {
  const ExtendedBits a = x.Bits(), b = y.Bits();
  if (a.IsNormal() && b.IsNormal()) [[likely]] {
    return extended_detail::DivideUnpacked(a.IsNegative() != b.IsNegative(),
                                           {a.significand, a.Exponent()},
                                           {b.significand, b.Exponent()}, 0);
  }
  return extended_detail::DivideSpecial(a, b);
}

// a + b for two operands of the same sign (the program adds only
// non-negative values: a digit to its accumulator).
KORVALT_ALWAYS_INLINE constexpr Rounded AddSameSign(Extended x, Extended y) noexcept {
  const ExtendedBits a = x.Bits(), b = y.Bits();
  if (a.IsNormal() && b.IsNormal()) [[likely]] {
    return extended_detail::AddMagnitudes(a.IsNegative(), {a.significand, a.Exponent()},
                                          {b.significand, b.Exponent()}, 0);
  }
  return extended_detail::AddSpecial(a, b);
}

// v * 10 + d for a digit d (0 to 9) and a normal positive v of at least
// 2^60, both operations rounded: the same bits and conditions as Multiply by
// 10 and then AddSameSign of d, in one step without their special cases (the
// parser's accumulator, once its digits no longer fit 64 bits).
KORVALT_ALWAYS_INLINE constexpr Rounded MultiplyByTenAndAdd(Extended v, unsigned d) noexcept {
  using extended_detail::Bits;
  const Bits b = v.Bits();
  // v * 10 exactly: the significand times 10 has 67 or 68 bits.
  const U128 p = Multiply64(b.significand, 10);
  const int extra = p.hi >= 8 ? 4 : 3;
  std::uint64_t sig = (p.hi << (64 - extra)) | (p.lo >> extra);
  const std::uint64_t cut = p.lo << (64 - extra);
  int exponent = b.Exponent() + extra;  // at least 63: a unit of sig is at least 1
  Conditions c = 0;
  if (cut != 0) {
    c = kInexactCondition;
    if (RoundsUpToEven(sig, cut)) AddUnitInLastPlace(sig, exponent);
  }
  if (d != 0) {
    // d in units of sig: a whole part and the fraction cut off, in 64 bits;
    // from 64 places down, d (below 16) is only a sticky bit.
    const int shift = exponent - 63;
    std::uint64_t whole = 0, fraction = 1;
    if (shift == 0) {
      whole = d;
      fraction = 0;
    } else if (shift < 64) {
      whole = std::uint64_t{d} >> shift;
      fraction = std::uint64_t{d} << (64 - shift);
    }
    std::uint64_t sum = sig + whole;
    if (sum < sig) {  // a carry out of bit 63: one bit more
      fraction = (sum << 63) | (fraction >> 1) | (fraction & 1);
      sum = (sum >> 1) | Bits::kIntegerBit;
      ++exponent;
    }
    sig = sum;
    if (fraction != 0) {
      c |= kInexactCondition;
      if (RoundsUpToEven(sig, fraction)) AddUnitInLastPlace(sig, exponent);
    }
  }
  const int biased = exponent + Bits::kExponentBias;
  if (biased >= 0x7FFF) [[unlikely]] {
    return {extended_detail::Infinity(false),
            static_cast<Conditions>(c | kOverflowCondition | kInexactCondition)};
  }
  return {Extended(sig, static_cast<std::uint16_t>(biased)), c};
}

// -a: only the sign changes, for every value (the x87's fchs).
constexpr Extended Negate(Extended x) noexcept {
  const ExtendedBits b = x.Bits();
  return Extended(b.significand,
                  static_cast<std::uint16_t>(b.signExponent ^ ExtendedBits::kSignBit));
}

// A whole number, exactly (every 64-bit integer fits the significand).
constexpr Extended FromUnsigned(std::uint64_t n, bool negative = false) noexcept {
  if (n == 0) return extended_detail::Zero(negative);
  const int z = std::countl_zero(n);
  return Extended(ExtendedBits::Make(negative, n << z, -z));
}

constexpr Extended FromInteger(std::int64_t n) noexcept {
  // +0 for 0, as the x87's fild gives.
  return FromUnsigned(n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n),
                      n < 0);
}

// x rounded to a whole number, ties to even (the x87's frndint).
constexpr Rounded RoundToWhole(Extended x) noexcept {
  using extended_detail::Bits;
  const Bits b = x.Bits();
  if (b.IsUnsupported()) return {kDefaultNaN, kInvalidCondition};
  if (b.IsNaN()) return extended_detail::PropagateNaN(b, b);
  if (b.IsSpecial() || b.IsZero() || b.Exponent() >= 63) return {x, 0};
  const Conditions denormal = b.IsDenormal() ? kDenormalCondition : 0;
  const bool negative = b.IsNegative();
  if (b.BiasedExponent() == 0 || b.Exponent() < -1) {
    return {extended_detail::Zero(negative), static_cast<Conditions>(denormal | kInexactCondition)};
  }
  if (b.Exponent() == -1) {  // 0.5 <= |x| < 1: a tie only at 0.5, which goes to 0
    return {b.significand == Bits::kIntegerBit ? extended_detail::Zero(negative)
                                               : FromUnsigned(1, negative),
            kInexactCondition};
  }
  const int fractionBits = 63 - b.Exponent();  // 1 .. 63
  const std::uint64_t whole = b.significand >> fractionBits;
  const std::uint64_t rest = b.significand << (64 - fractionBits);
  if (rest == 0) return {x, 0};
  const std::uint64_t rounded = whole + (RoundsUpToEven(whole, rest) ? 1 : 0);
  return {FromUnsigned(rounded, negative), kInexactCondition};
}

// A 64-bit integer and the conditions of the conversion.
struct RoundedInteger {
  std::int64_t value = 0;
  Conditions conditions = 0;
};

// x rounded to the nearest whole number, ties to even, as a signed 64-bit
// integer (the x87's fistp); out of range, infinite or NaN it is the
// integer indefinite, INT64_MIN, with the invalid condition.
constexpr RoundedInteger ToInteger(Extended x) noexcept {
  constexpr RoundedInteger kIndefinite{INT64_MIN, kInvalidCondition};
  const Rounded r = RoundToWhole(x);
  const ExtendedBits b = r.value.Bits();
  if (b.IsSpecial() || b.IsUnsupported()) return kIndefinite;
  const Conditions inexact = r.conditions & kInexactCondition;
  if (b.IsZero()) return {0, inexact};
  if (b.Exponent() > 63) return kIndefinite;
  const std::uint64_t magnitude = b.significand >> (63 - b.Exponent());
  if (b.IsNegative()) {
    if (magnitude > (std::uint64_t{1} << 63)) return kIndefinite;
    return {static_cast<std::int64_t>(0 - magnitude), inexact};
  }
  if (magnitude >= (std::uint64_t{1} << 63)) return kIndefinite;
  return {static_cast<std::int64_t>(magnitude), inexact};
}

// The order of two values, as the x87's fcomi finds it: unordered where
// either is a NaN or unnormal (invalid), a denormal operand flagged, +0 and
// -0 equal.
enum class Order { Less, Equal, Greater, Unordered };

struct Comparison {
  Order order;
  Conditions conditions = 0;
};

constexpr Comparison Compare(Extended x, Extended y) noexcept {
  const ExtendedBits a = x.Bits(), b = y.Bits();
  if (a.IsUnsupported() || b.IsUnsupported() || a.IsNaN() || b.IsNaN()) {
    return {Order::Unordered, kInvalidCondition};
  }
  const Conditions c = a.IsDenormal() || b.IsDenormal() ? kDenormalCondition : 0;
  if (a.IsZero() && b.IsZero()) return {Order::Equal, c};
  const auto key = [](ExtendedBits v) {
    // Magnitude order: the biased exponent, then the significand; a
    // pseudo-denormal (biased 0, integer bit set) equals the normal with
    // biased exponent 1.
    const int biased = v.BiasedExponent() == 0 && (v.significand & ExtendedBits::kIntegerBit) != 0
                           ? 1
                           : v.BiasedExponent();
    return U128{static_cast<std::uint64_t>(biased), v.significand};
  };
  if (a.IsNegative() != b.IsNegative()) {
    if (a.IsZero() || b.IsZero()) {
      // One zero and one nonzero value: the nonzero one's sign decides.
      const bool nonzeroNegative = a.IsZero() ? b.IsNegative() : a.IsNegative();
      const bool aIsLess = a.IsZero() ? !nonzeroNegative : nonzeroNegative;
      return {aIsLess ? Order::Less : Order::Greater, c};
    }
    return {a.IsNegative() ? Order::Less : Order::Greater, c};
  }
  const U128 ka = key(a), kb = key(b);
  if (ka == kb) return {Order::Equal, c};
  const bool magnitudeLess = ka.hi < kb.hi || (ka.hi == kb.hi && ka.lo < kb.lo);
  return {magnitudeLess != a.IsNegative() ? Order::Less : Order::Greater, c};
}

// x > 0: the compare with +0 read off the bits (NaNs and unnormals are
// unordered, so not greater).
constexpr bool IsPositive(Extended x) noexcept {
  const ExtendedBits b = x.Bits();
  if (b.IsNegative()) return false;
  if (b.IsNormal()) return true;  // the common case
  return !b.IsZero() && !b.IsNaN() && !b.IsUnsupported();
}

constexpr bool IsLess(Extended a, Extended b) noexcept {
  return Compare(a, b).order == Order::Less;
}
constexpr bool IsGreater(Extended a, Extended b) noexcept {
  return Compare(a, b).order == Order::Greater;
}

}  // namespace korvalt
