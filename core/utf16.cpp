// SPDX-License-Identifier: MIT
#include "core/utf16.hpp"

#include "core/utf8.hpp"

namespace korvalt {

// Walks UTF-16 text by whole characters and builds it from UTF-8. Utf16CharLength decides what
// counts as a pair, and CutToChars advances by it. Utf16FromUtf8 passes each decoded code point to
// AppendUtf16.
std::size_t Utf16CharLength(std::u16string_view text, std::size_t i) noexcept {
  const bool pair =
      i + 1 < text.size() && IsLeadSurrogate(text[i]) && IsTrailSurrogate(text[i + 1]);
  return pair ? 2 : 1;
}

std::u16string_view CutToChars(std::u16string_view text, std::size_t maxChars) noexcept {
  std::size_t i = 0;
  for (std::size_t chars = 0; i < text.size() && chars < maxChars; ++chars)
    i += Utf16CharLength(text, i);
  return text.substr(0, i);
}

std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(utf8, i, cp);
    if (len == 0) {
      out += u'\uFFFD';
      // Skipping a single byte lets a valid sequence right after it still be read.
      ++i;
      continue;
    }
    AppendUtf16(out, cp);
    i += len;
  }
  return out;
}

void AppendUtf16(std::u16string& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    out += static_cast<char16_t>(codePoint);
  } else {
    // For example, 0x1F600 leaves 0xF600, whose halves 0x3D and 0x200 give D83D DE00.
    codePoint -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
  }
}

}  // namespace korvalt
