#pragma once
// The program keeps its texts in UTF-8; Windows takes UTF-16.
#include <string>
#include <string_view>

namespace korvalt::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace korvalt::win32
