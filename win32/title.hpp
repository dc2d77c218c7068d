// SPDX-License-Identifier: MIT
#pragma once
// The application title, formed from the name of the program's own file.
#include <string>
#include <string_view>

namespace korvalt::win32 {

// The title for the program file at `path`: its TitleName
// (core/title_name.hpp: of the path's first 255 characters, what follows
// the last "\", cut at its first "."), every character after the first
// lower-cased as TitleOf does it (Unicode's simple lowercase mapping, the
// same as every edition's); the first keeps its case. C:\Tools\CALC.EXE
// gives Calc, C:\x.y\my.calc.exe gives my, a name that starts with "."
// gives "".
std::wstring FormTitle(std::wstring_view path);

// What follows the last "\" of a path (the whole path when it has none).
std::wstring_view FileNameOf(std::wstring_view path);

// The full path of the running program (GetModuleFileNameW), or "".
std::wstring OwnExecutablePath();

}  // namespace korvalt::win32
