#pragma once
// Text to extended value, under the decimal separator of numberSettings.
#include <string>
#include <string_view>

#include "core/extended.hpp"

namespace korvalt {

// The text without its leading and trailing characters of code 32 or less
// (bytes compared as unsigned values; 127 and above are kept).
std::string TrimBlanks(std::string_view text);

// Converts the whole text, or raises EConvertError with the message
// "'<text>' is not a valid floating point value" (cut to 1023 characters).
// Runs under the conversion floating-point mode and leaves the caller's
// control word as it was and the x87 exception flags clear.
Extended ParseDecimalText(std::string_view text);

}  // namespace korvalt
