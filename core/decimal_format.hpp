// SPDX-License-Identifier: MIT
#pragma once
// Extended value to text with a number of significant digits.
#include <cstdint>
#include <string>

#include "core/extended.hpp"

namespace korvalt {

// A value rounded to significant digits: magnitude 0.d1d2...dk x 10^exponent.
struct DecimalForm {
  std::int16_t exponent = 0;  // 0 for zero
  bool negative = false;      // always false for zero
  char digits[18] = {};       // '1'..'9' first, no trailing zeros
  std::uint8_t count = 0;     // number of digits; 0 for zero
};

// Stage 1: the decimal form of a finite value with P significant digits
// (P clamped to 2..18). Zero and denormals give the zero form.
DecimalForm MakeDecimalForm(Extended value, int precision) noexcept;

// Stage 2: the form laid out in general notation with the decimal separator.
std::string LayoutDecimalForm(const DecimalForm& form, int precision, char separator);

// Both stages, with the separator of numberSettings. At most P + 8 characters.
std::string FormatSignificant(Extended value, int precision);

}  // namespace korvalt
