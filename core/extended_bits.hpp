#pragma once
// The 80 bits of an extended value, and the one place that reads or writes
// them. Memory layout (little-endian, 10 of the type's 16 bytes):
//   bytes 0-7  the 64-bit significand, with an explicit integer bit 63 (set
//              for every normal value, clear for zero and denormals);
//   bytes 8-9  the sign (bit 15) and the biased exponent (bits 0-14).
// A finite nonzero value is (-1)^sign * significand * 2^(biased - 16383 - 63),
// with biased exponent 0 read as 1 (denormals). Biased exponent 0x7FFF is
// infinity (significand 2^63) or NaN.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/extended.hpp"

namespace korvalt {

struct ExtendedBits {
  static constexpr int kExponentBias = 16383;
  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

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
  // A normal value: exponent in range and the integer bit set. The x87
  // rejects the other patterns with a nonzero exponent (unnormals) as
  // invalid operands.
  constexpr bool IsNormal() const noexcept {
    return BiasedExponent() != 0 && !IsSpecial() && (significand & kIntegerBit) != 0;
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

// Reads exactly the ten bytes of the value, as an 8-byte and a 2-byte load.
// A wider load that also took the padding after them could not be served
// from a just-made 10-byte store of the value and would wait for it.
inline ExtendedBits BitsOf(const Extended& value) noexcept {
  const auto* raw = reinterpret_cast<const unsigned char*>(&value);
  ExtendedBits bits;
  std::memcpy(&bits.significand, raw, 8);
  std::memcpy(&bits.signExponent, raw + 8, 2);
  return bits;
}

inline Extended FromBits(ExtendedBits bits) noexcept {
  unsigned char raw[sizeof(Extended)] = {};
  std::memcpy(raw, &bits.significand, 8);
  std::memcpy(raw + 8, &bits.signExponent, 2);
  Extended value;
  std::memcpy(&value, raw, sizeof value);
  return value;
}

inline Extended FromBits(std::uint64_t significand, std::uint16_t signExponent) noexcept {
  return FromBits(ExtendedBits{significand, signExponent});
}

// Writes the bits into an extended variable in memory, without passing
// through the x87: a value loaded into the x87 straight after its two parts
// were stored waits for the stores to drain, which costs more than the rest
// of a short conversion.
inline void StoreBits(ExtendedBits bits, Extended& out) noexcept {
  auto* raw = reinterpret_cast<unsigned char*>(&out);
  std::memcpy(raw, &bits.significand, 8);
  std::memcpy(raw + 8, &bits.signExponent, 2);
}

inline bool SameBits(Extended a, Extended b) noexcept { return BitsOf(a) == BitsOf(b); }

}  // namespace korvalt
