// SPDX-License-Identifier: MIT
#pragma once
// The result text written from 18 decimal digits, by the rules of the result
// form, for comparing with FormatSignificant text for text.
#include <cstdint>
#include <string>

namespace korvalt::oracle {

// digits18 (10^17 .. 10^18 - 1) stands for 0.d1..d18 x 10^exponent. Rounds
// half up on the decimal digits to `precision` (2..18) digits, drops trailing
// zeros, and lays the value out in fixed notation for exponents -3..P and in
// scientific notation ("E", "-" only for negative exponents) otherwise.
std::string ReferenceText(bool negative, std::uint64_t digits18, int exponent, int precision,
                          char separator);

}  // namespace korvalt::oracle
