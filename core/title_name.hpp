// SPDX-License-Identifier: MIT
#pragma once
// The application title, made of the program file's path: the part of the
// path it is made of, and that part lower-cased after its first character by
// Unicode's simple lowercase mapping, so that every edition shows the same
// title for the same file name.
#include <cstddef>
#include <string>
#include <string_view>

namespace korvalt {

// Only the path's first kTitlePathChars characters count: a longer path is
// cut there first, so its title comes from the folder name, or the part of
// it, at which the cut falls.
inline constexpr std::size_t kTitlePathChars = 255;

// Of the path's first kTitlePathChars characters, what follows the last
// `separator`, cut at its first ".": "/usr/bin/korvalt" gives "korvalt",
// "/x.y/my.calc" gives "my", a name that starts with "." gives "". A
// character is a whole UTF-8 sequence (or else one byte) and a whole
// surrogate pair (or else one unit): a cut never splits one.
std::string_view TitleName(std::string_view path, char separator) noexcept;
std::u16string_view TitleName(std::u16string_view path, char16_t separator) noexcept;

// The title of a TitleName: its first character as it stands, every later
// one lower-cased by SimpleLowerCase (core/lower_case.hpp): "CALC" gives
// "Calc", "KİLN" "Kiln". A byte (or unit) that is not part of a valid UTF-8
// sequence (or surrogate pair) is kept as it is.
std::string TitleOf(std::string_view name);
std::u16string TitleOf(std::u16string_view name);

}  // namespace korvalt
