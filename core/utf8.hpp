// SPDX-License-Identifier: MIT
#pragma once
// UTF-8 sequences, for the places that must not cut or change a character
// halfway.
#include <cstddef>
#include <string>
#include <string_view>

namespace korvalt {

// Decodes the sequence that starts at text[i] into `codePoint`. Returns its
// length in bytes, or 0 where the bytes there are not a valid shortest-form
// sequence (a stray continuation byte, an overlong form, a surrogate, a code
// point above U+10FFFF, a sequence cut off by the end of the text).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& codePoint) noexcept;

// The text up to and including its `maxChars`-th character, where a
// character is a whole valid sequence or else a single byte. A cut never
// splits a sequence.
std::string_view CutToChars(std::string_view text, std::size_t maxChars) noexcept;

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace korvalt
