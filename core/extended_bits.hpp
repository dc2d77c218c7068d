// SPDX-License-Identifier: MIT
#pragma once
// The 80 bits of an extended value:
//   the 64-bit significand, with an explicit integer bit 63 (set for every
//   normal value, clear for zero and denormals);
//   the sign (bit 15) and the biased exponent (bits 0-14) in 16 more bits.
// A finite nonzero value is (-1)^sign * significand * 2^(biased - 16383 - 63),
// with biased exponent 0 read as 1 (denormals). Biased exponent 0x7FFF is
// infinity (significand 2^63) or NaN. The fields are plain integers, so the
// layout is the same on every processor, whatever its byte order.
#include <cstdint>
#include <string>

namespace korvalt {

struct ExtendedBits {
  static constexpr int kExponentBias = 16383;
  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;

  // The bits of sign * significand * 2^exponent, for a significand with its
  // integer bit set and a result in the normal range, or a significand of 0
  // (a zero of that sign).
  static constexpr ExtendedBits Make(bool negative, std::uint64_t significand,
                                     int exponent) noexcept {
    const int biased = significand == 0 ? 0 : exponent + 63 + kExponentBias;
    return {significand,
            static_cast<std::uint16_t>((negative ? kSignBit : 0) | (biased & kExponentMask))};
  }

  constexpr bool IsNegative() const noexcept { return (signExponent & kSignBit) != 0; }
  constexpr int BiasedExponent() const noexcept { return signExponent & kExponentMask; }
  // For a normal value, 2^Exponent() <= |v| < 2^(Exponent() + 1).
  constexpr int Exponent() const noexcept { return BiasedExponent() - kExponentBias; }
  constexpr bool IsZero() const noexcept { return BiasedExponent() == 0 && significand == 0; }
  // Below the smallest normal value, 2^-16382, and not zero.
  constexpr bool IsDenormal() const noexcept { return BiasedExponent() == 0 && significand != 0; }
  // Infinity or NaN.
  constexpr bool IsSpecial() const noexcept { return BiasedExponent() == kExponentMask; }
  constexpr bool IsInfinity() const noexcept { return IsSpecial() && (significand << 1) == 0; }
  // A NaN: the integer bit and a nonzero fraction. Quiet when bit 62 is set.
  constexpr bool IsNaN() const noexcept {
    return IsSpecial() && (significand & kIntegerBit) != 0 && significand != kIntegerBit;
  }
  // A normal value: exponent in range and the integer bit set. The x87
  // rejects the other patterns with a nonzero exponent (unnormals, and
  // infinities or NaNs without the integer bit) as invalid operands.
  constexpr bool IsNormal() const noexcept {
    return BiasedExponent() != 0 && !IsSpecial() && (significand & kIntegerBit) != 0;
  }
  constexpr bool IsUnsupported() const noexcept {
    return BiasedExponent() != 0 && (significand & kIntegerBit) == 0;
  }

  // "seee:ssssssssssssssss": sign and exponent, then the significand, in hex.
  std::string Hex() const {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out(21, ':');
    for (int i = 0; i < 4; ++i) out[3 - i] = kDigits[(signExponent >> (4 * i)) & 0xF];
    for (int i = 0; i < 16; ++i) out[20 - i] = kDigits[(significand >> (4 * i)) & 0xF];
    return out;
  }

  constexpr bool operator==(const ExtendedBits&) const = default;
};

}  // namespace korvalt
