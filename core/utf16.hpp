// SPDX-License-Identifier: MIT
#pragma once
// UTF-16 text, the form both window systems take: cuts that never split a
// surrogate pair, and the UTF-8 texts of the core in that form.
#include <cstddef>
#include <string>
#include <string_view>

namespace korvalt {

constexpr bool IsLeadSurrogate(char16_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsTrailSurrogate(char16_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The length in units of the character that starts at text[i]: 2 for a
// surrogate pair, else 1.
std::size_t Utf16CharLength(std::u16string_view text, std::size_t i) noexcept;

// The text up to and including its `maxChars`-th character, where a
// character is a surrogate pair or else a single unit.
std::u16string_view CutToChars(std::u16string_view text, std::size_t maxChars) noexcept;

// The UTF-16 form of a UTF-8 text; a byte that is not part of a valid
// sequence becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view utf8);

// Appends the UTF-16 form of a code point (at most U+10FFFF).
void AppendUtf16(std::u16string& out, char32_t codePoint);

}  // namespace korvalt
