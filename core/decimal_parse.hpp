// SPDX-License-Identifier: MIT
#pragma once
// Text to extended value, under the decimal separator of numberSettings.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/extended.hpp"

namespace korvalt {

// The text without its leading and trailing characters of code 32 or less
// (bytes compared as unsigned values; 127 and above are kept).
std::string TrimBlanks(std::string_view text);

// The same characters, as a view into `text`. Inline: the Calculate command
// trims every box before it parses it.
inline std::string_view TrimmedBlanks(std::string_view text) noexcept {
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Converts the whole text, or raises EConvertError with the message
// "'<text>' is not a valid floating point value" (cut to 1023 characters).
// The arithmetic is the extended format's, in integer code: no processor
// floating-point state is read or changed.
Extended ParseDecimalText(std::string_view text);

}  // namespace korvalt
