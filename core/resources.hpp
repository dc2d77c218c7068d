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
// its kMaxMessageChars-th character; characters are UTF-8 sequences (a byte
// that does not start a valid sequence counts as one character), and a cut
// never splits a sequence.
std::string FormatMessageText(std::string_view templ, std::string_view argument);

// Cuts a text after its `maxChars`-th UTF-8 character.
std::string_view CutToChars(std::string_view text, std::size_t maxChars);

}  // namespace korvalt
