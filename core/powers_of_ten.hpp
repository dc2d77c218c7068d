#pragma once
// Powers of ten shared by the number conversions.
#include <cstdint>

#include "core/extended.hpp"

namespace korvalt {

// 10^0 .. 10^7, exact 32-bit integers.
inline constexpr std::uint32_t kSmallPowersOfTen[8] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
};

// Entry k is the extended value nearest to 10^(8 * 2^k). The first two are
// exact; the others are the correctly rounded 64-bit significands, written
// out bit for bit so that no run-time product or compiler conversion can
// change them.
inline constexpr Extended kLargePowersOfTen[10] = {
    100000000.0L,                   // 10^8
    10000000000000000.0L,           // 10^16
    0x1.3B8B5B5056E16B3Cp+106L,     // 10^32
    0x1.84F03E93FF9F4DAAp+212L,     // 10^64
    0x1.27748F9301D319C0p+425L,     // 10^128
    0x1.54FDD7F73BF3BD1Cp+850L,     // 10^256
    0x1.C633415D4C1D238Ep+1700L,    // 10^512
    0x1.92ECEB0D02EA182Ep+3401L,    // 10^1024
    0x1.3D1676BB8A7ABBCAp+6803L,    // 10^2048
    0x1.88C0A40514412F36p+13606L,   // 10^4096
};

// The largest exponent with an entry in kLargePowersOfTen (10^4096).
inline constexpr int kLargestTablePower = 4096;

// 10^a formed as the parser forms its scaling factor: the small power
// 10^(a mod 8), then times every large entry k whose bit k is set in a div 8,
// in increasing k, each product rounded. a must be below 8192. Exact up to
// 10^27; from a = 4933 on the product overflows to infinity and sets the x87
// overflow flag.
inline Extended PowerOfTenFromTables(unsigned a) noexcept {
  Extended p = kSmallPowersOfTen[a % 8];
  unsigned bits = a / 8;
  for (int k = 0; bits != 0 && k < 10; ++k, bits >>= 1) {
    if (bits & 1u) p *= kLargePowersOfTen[k];
  }
  return p;
}

}  // namespace korvalt
