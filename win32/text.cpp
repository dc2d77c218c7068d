// SPDX-License-Identifier: MIT
#include "win32/text.hpp"

#include <windows.h>

namespace korvalt::win32 {

std::wstring Widen(std::string_view utf8) {
  // The API treats a length of 0 as an error, so empty text is answered here.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // The first call just counts: the two bytes C3 A9 give n = 1. With an explicit length no NUL is
  // added.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), n);
  return out;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

// Copies unit by unit, so unpaired surrogates and NULs pass through unchanged.
std::u16string ToUtf16(std::wstring_view text) { return {text.begin(), text.end()}; }

std::wstring FromUtf16(std::u16string_view text) { return {text.begin(), text.end()}; }

}  // namespace korvalt::win32
