// SPDX-License-Identifier: MIT
#include "tests/oracle/reference_text.hpp"

namespace korvalt::oracle {

// Works on the digits as text: rounds and trims them first, then places the separator by comparing
// the exponent with the precision and digit count. Rounding must come first, since a carry can
// raise the exponent and change the notation.
std::string ReferenceText(bool negative, std::uint64_t digits18, int exponent, int precision,
                          char separator) {
  std::string digits = std::to_string(digits18);  // 18 characters
  int e = exponent;
  if (precision < 18) {
    const bool up = digits[static_cast<std::size_t>(precision)] >= '5';
    digits.resize(static_cast<std::size_t>(precision));
    if (up) {
      std::size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      // Every kept digit was 9: 0.9996 at precision 3 becomes 0.1 x 10^1.
      if (i == 0) {
        digits.assign(1, '1');  // not = "1": g++ 12 -O3 raises a false -Wrestrict there
        ++e;
      } else {
        ++digits[i - 1];
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text = negative ? "-" : "";
  const auto k = static_cast<int>(digits.size());
  if (e > precision || e < -3) {
    text += digits[0];
    if (k > 1) text += separator + digits.substr(1);
    // One digit stands before the separator, so 0.125 x 10^20 gives 1.25E19.
    text += 'E' + std::to_string(e - 1);
  } else if (e >= 1) {
    if (k <= e) {
      // Restores whole-number zeros trimmed above: digits 12 with e = 4 give 1200.
      text += digits + std::string(static_cast<std::size_t>(e - k), '0');
    } else {
      text += digits.substr(0, static_cast<std::size_t>(e)) + separator +
              digits.substr(static_cast<std::size_t>(e));
    }
  } else {
    text += "0";
    text += separator;
    text += std::string(static_cast<std::size_t>(-e), '0') + digits;
  }
  return text;
}

}  // namespace korvalt::oracle
