// SPDX-License-Identifier: MIT
#include "win32/title.hpp"

#include <windows.h>

#include "core/title_name.hpp"
#include "win32/text.hpp"

namespace korvalt::win32 {

std::wstring_view FileNameOf(std::wstring_view path) {
  const auto slash = path.rfind(L'\\');
  return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

std::wstring FormTitle(std::wstring_view path) {
  return FromUtf16(TitleOf(TitleName(ToUtf16(path), u'\\')));
}

std::wstring OwnExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), size);
    if (n == 0) return {};
    if (n < size) {  // a result that fills the buffer was cut short
      buffer.resize(n);
      return buffer;
    }
    if (buffer.size() >= 32768) return {};  // longer than any Windows path
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace korvalt::win32
