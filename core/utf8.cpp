// SPDX-License-Identifier: MIT
#include "core/utf8.hpp"

namespace korvalt {

// Converts between UTF-8 bytes and code points, and shortens text at sequence boundaries.
// CutToChars walks the text through DecodeUtf8, whose index must lie below text.size(); AppendUtf8
// encodes on its own. A return of 0 is the sole failure signal, as `cp` may already be overwritten
// by then.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp) noexcept {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t len;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  // C0 and C1 could only start overlong two-byte forms, so the overlong test below needs no case
  // for len 2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  if (i + len > text.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    // E2 82 AC builds up 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
  }
  const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  if (overlong || surrogate || cp > 0x10FFFF) return 0;
  return len;
}

std::string_view CutToChars(std::string_view text, std::size_t maxChars) noexcept {
  std::size_t i = 0;
  for (std::size_t chars = 0; i < text.size() && chars < maxChars; ++chars) {
    char32_t codePoint;
    const std::size_t len = DecodeUtf8(text, i, codePoint);
    // An undecodable byte counts as one character; adding 0 would use up maxChars without
    // advancing.
    i += len == 0 ? 1 : len;
  }
  return text.substr(0, i);
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // 0x20AC gives E2 82 AC: 4 bits, then 6 and 6.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace korvalt
