#pragma once
// Text to extended value, under the decimal separator of numberSettings.
#include <string>
#include <string_view>

#include "core/extended.hpp"

namespace korvalt {

// The text without its leading and trailing characters of code 32 or less
// (bytes compared as unsigned values; 127 and above are kept).
std::string TrimBlanks(std::string_view text);

// The same characters, as a view into `text`.
std::string_view TrimmedBlanks(std::string_view text) noexcept;

// Converts the whole text, or raises EConvertError with the message
// "'<text>' is not a valid floating point value" (cut to 1023 characters).
// The arithmetic is the extended format's, in integer code: no processor
// floating-point state is read or changed.
Extended ParseDecimalText(std::string_view text);

}  // namespace korvalt
