#pragma once
// The part of the program file's path that the application title is made
// of. Each edition lower-cases it by its own system's rules.
#include <cstddef>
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

}  // namespace korvalt
