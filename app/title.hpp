// SPDX-License-Identifier: MIT
#pragma once
// The application title, formed from the name of the program's own file.
#include <string>
#include <string_view>

namespace korvalt {

// The title for the executable at `exePath`: its TitleName
// (core/title_name.hpp: of the path's first 255 characters, the name after
// the last "/", cut at its first "."), with every character after the first
// lower-cased as TitleOf does it (Unicode's simple lowercase mapping, the
// same as every edition's; the first character keeps its case).
// "/usr/bin/KORVALT" gives "Korvalt", "/x.y/my.calc" gives "my", a name that
// starts with "." gives "". Bytes that are not valid UTF-8 are kept as they
// are.
std::string FormTitle(std::string_view exePath);

// What follows the last "/" of a path (the whole path when it has none).
std::string_view FileNameOf(std::string_view path);

// The full path of the running executable (/proc/self/exe), or "" when it
// cannot be read. At most PATH_MAX bytes are taken: a longer path cannot be
// opened on Linux anyway.
std::string OwnExecutablePath();

// The program's title: FormTitle of OwnExecutablePath, formed at the first
// call and kept for the rest of the process. The application object's name
// and the error box's caption.
const std::string& ApplicationTitle();

}  // namespace korvalt
