// SPDX-License-Identifier: MIT
#pragma once
// 128-bit unsigned arithmetic for the extended format's significands: the
// full product of two 64-bit numbers and the quotient of a 128-bit number by
// a 64-bit one. Where the compiler has unsigned __int128 (64-bit GCC and
// Clang targets, and emscripten's wasm32) it does the work; elsewhere (32-bit
// ARM and x86) the same results come from 32-bit halves. Both ways are always
// compiled, so that the tests on a 64-bit machine compare them.
#include <bit>
#include <cstdint>
#include <type_traits>

namespace korvalt {

// hi * 2^64 + lo.
struct U128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;

  constexpr bool operator==(const U128&) const = default;
};

// The quotient and remainder of a division whose quotient fits 64 bits.
struct QuotientAndRemainder {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

namespace portable {

// a * b from four 32 x 32 -> 64 products.
constexpr U128 Multiply(std::uint64_t a, std::uint64_t b) noexcept {
  const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // The middle column: at most 3 * (2^32 - 1), no overflow.
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

// (hi * 2^64 + lo) / d for hi < d: the schoolbook division of two 32-bit
// digits by a normalised divisor (Knuth's algorithm D, in the form of
// Warren's Hacker's Delight, divlu).
constexpr QuotientAndRemainder Divide(std::uint64_t hi, std::uint64_t lo,
                                      std::uint64_t d) noexcept {
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  const int s = std::countl_zero(d);
  d <<= s;
  const std::uint64_t un64 = s == 0 ? hi : (hi << s) | (lo >> (64 - s));
  const std::uint64_t un10 = lo << s;
  const std::uint64_t vn1 = d >> 32, vn0 = d & 0xFFFFFFFFu;
  const std::uint64_t un1 = un10 >> 32, un0 = un10 & 0xFFFFFFFFu;

  std::uint64_t q1 = un64 / vn1;
  std::uint64_t rhat = un64 - q1 * vn1;
  while (q1 >= kBase || q1 * vn0 > kBase * rhat + un1) {
    --q1;
    rhat += vn1;
    if (rhat >= kBase) break;
  }
  const std::uint64_t un21 = un64 * kBase + un1 - q1 * d;

  std::uint64_t q0 = un21 / vn1;
  rhat = un21 - q0 * vn1;
  while (q0 >= kBase || q0 * vn0 > kBase * rhat + un0) {
    --q0;
    rhat += vn1;
    if (rhat >= kBase) break;
  }
  const std::uint64_t remainder = un21 * kBase + un0 - q0 * d;
  return {q1 * kBase + q0, remainder >> s};
}

}  // namespace portable

#ifdef __SIZEOF_INT128__
inline constexpr bool kHasNativeInt128 = true;

constexpr U128 Multiply64(std::uint64_t a, std::uint64_t b) noexcept {
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
}

// (hi * 2^64 + lo) / d for hi < d, where the quotient fits 64 bits.
constexpr QuotientAndRemainder Divide128(std::uint64_t hi, std::uint64_t lo,
                                         std::uint64_t d) noexcept {
#if defined(__x86_64__) && defined(__GNUC__)
  // The quotient fits 64 bits (hi < d), so x86-64's divq gives it in one
  // instruction; the compiler's 128-bit division cannot know that and calls
  // a library routine of a hundred instructions.
  if (!std::is_constant_evaluated()) {
    std::uint64_t quotient, remainder;
    __asm__("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(lo), "d"(hi), "rm"(d) : "cc");
    return {quotient, remainder};
  }
#endif
  const unsigned __int128 n = (static_cast<unsigned __int128>(hi) << 64) | lo;
  return {static_cast<std::uint64_t>(n / d), static_cast<std::uint64_t>(n % d)};
}
#else
inline constexpr bool kHasNativeInt128 = false;

constexpr U128 Multiply64(std::uint64_t a, std::uint64_t b) noexcept {
  return portable::Multiply(a, b);
}

constexpr QuotientAndRemainder Divide128(std::uint64_t hi, std::uint64_t lo,
                                         std::uint64_t d) noexcept {
  return portable::Divide(hi, lo, d);
}
#endif

// x shifted left by n (0 <= n < 128).
constexpr U128 ShiftLeft(U128 x, int n) noexcept {
  if (n == 0) return x;
  if (n >= 64) return {x.lo << (n - 64), 0};
  return {(x.hi << n) | (x.lo >> (64 - n)), x.lo << n};
}

// x shifted right by n >= 0, with every bit shifted out ORed into bit 0 (the
// sticky bit that keeps "not exact" through a rounding).
constexpr U128 ShiftRightSticky(U128 x, int n) noexcept {
  if (n == 0) return x;
  if (n >= 128) return {0, (x.hi | x.lo) != 0 ? 1u : 0u};
  if (n >= 64) {
    const int m = n - 64;
    const std::uint64_t lost = (m == 0 ? 0 : x.hi << (64 - m)) | x.lo;
    return {0, (m == 0 ? x.hi : x.hi >> m) | (lost != 0 ? 1u : 0u)};
  }
  const std::uint64_t lost = x.lo << (64 - n);
  return {x.hi >> n, (x.hi << (64 - n)) | (x.lo >> n) | (lost != 0 ? 1u : 0u)};
}

}  // namespace korvalt
