// SPDX-License-Identifier: MIT
#pragma once
// The lower case of one character by Unicode's simple lowercase mapping, the
// same in every edition whatever its system's own rule or Unicode version.
namespace korvalt {

// The simple lowercase mapping of `codePoint` (one code point to one: U+0130
// gives U+0069, not "i" and a combining dot); a code point without one, and
// anything that is no code point, is given back as it is.
char32_t SimpleLowerCase(char32_t codePoint) noexcept;

}  // namespace korvalt
