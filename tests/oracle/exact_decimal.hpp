// SPDX-License-Identifier: MIT
#pragma once
// Exact decimal arithmetic on extended values with GNU MPFR (and GMP below
// it), independent of the code under test: the correctly rounded extended
// value of a decimal number, and the exact 18-digit decimal rounding of an
// extended value.
#include <cstdint>
#include <string>

#include "core/extended.hpp"

namespace korvalt::oracle {

// The extended value nearest to (-1)^negative * digits * 10^exponent, ties
// to even, where digits is a string of decimal digits (possibly empty or all
// zeros, which gives a zero of the given sign). The result must lie in the
// normal range.
long double NearestExtended(const std::string& digits, int exponent, bool negative);

// |v| rounded to 18 significant digits, ties to even, from its exact value:
// 10^17 <= digits < 10^18 and |v| ~ 0.d1..d18 x 10^exponent. For a normal v.
struct EighteenDigits {
  std::uint64_t digits = 0;
  int exponent = 0;
  // The other 18-digit rounding an extended-precision product can give: set
  // when the exact scaled value lies within the product's error bound
  // (ProductRoundings(18 - exponent) roundings of at most 2^-64 relative
  // each) of the half-way point between two whole numbers. alternative is
  // then the whole number on the other side, already renormalised (10^18
  // becomes 10^17 with the exponent raised).
  bool nearHalfWay = false;
  std::uint64_t alternative = 0;
  int alternativeExponent = 0;
};

// How many roundings the 18-digit step |v| * 10^j (or |v| / 10^-j) can make
// in extended precision: the product itself; for |j| above 27, where the
// power is no longer exact, one per rounded table entry (10^32 and up) and
// one per product that forms the power from the table of 10^(8*2^k); and
// for j above 4096 the extra step through 10^4096.
int ProductRoundings(int j);

EighteenDigits ExactEighteenDigits(long double v);

}  // namespace korvalt::oracle
