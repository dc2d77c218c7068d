// SPDX-License-Identifier: MIT
#pragma once
// The program keeps its texts in UTF-8; Windows takes UTF-16.
#include <string>
#include <string_view>

namespace korvalt::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The same UTF-16 units as the core's char16_t texts, and back.
std::u16string ToUtf16(std::wstring_view text);
std::wstring FromUtf16(std::u16string_view text);

}  // namespace korvalt::win32
