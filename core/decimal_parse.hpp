#pragma once
// Text to extended value, under the decimal separator of numberSettings.
#include <string>
#include <string_view>

#include "core/extended.hpp"
#include "core/extended_bits.hpp"
#include "core/fpu.hpp"

namespace korvalt {

// The text without its leading and trailing characters of code 32 or less
// (bytes compared as unsigned values; 127 and above are kept).
std::string TrimBlanks(std::string_view text);

// The same characters, as a view into `text`.
std::string_view TrimmedBlanks(std::string_view text) noexcept;

// Converts the whole text, or raises EConvertError with the message
// "'<text>' is not a valid floating point value" (cut to 1023 characters).
// Runs under the conversion floating-point mode and leaves the caller's
// control word as it was and the x87 exception flags clear.
Extended ParseDecimalText(std::string_view text);

// The same conversion for a caller whose exception flags are clear (they are
// clear again on return), with the value handed back as its bits: the common
// texts are converted in integer arithmetic, and their value reaches the x87
// only when the caller computes with it.
ExtendedBits ParseDecimalBits(std::string_view text, FpuFlagsClear);

}  // namespace korvalt
