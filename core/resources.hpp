// SPDX-License-Identifier: MIT
#pragma once
// The program's string resources and the one way messages are made from them.
#include <cstddef>
#include <string>
#include <string_view>

namespace korvalt {

// Resource identifiers.
inline constexpr int kSConvertErrorTemplate = 65409;  // "'%s' is not a valid floating point value"

// The text of a string resource; empty for an unknown identifier.
std::string_view LoadResourceString(int id);

// A formatted message is at most this many characters long.
inline constexpr std::size_t kMaxMessageChars = 1023;

// Fills the single "%s" of a template with `argument`, taken as data: a "%"
// inside the argument is never read as a directive. The result is cut after
// its kMaxMessageChars-th character, as CutToChars (core/utf8.hpp) counts
// them.
std::string FormatMessageText(std::string_view templ, std::string_view argument);

}  // namespace korvalt
