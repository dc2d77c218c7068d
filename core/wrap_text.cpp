// SPDX-License-Identifier: MIT
#include "core/wrap_text.hpp"

#include <algorithm>

#include "core/utf16.hpp"

namespace korvalt {

namespace {

constexpr char16_t kBlank = u' ';

// Marks that belong to the character before them: the combining
// diacritical blocks, the variation selectors, and the zero-width joiner.
bool JoinsPrevious(char16_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D;
}

// The end of the character cluster that starts at i.
std::size_t ClusterEnd(std::u16string_view text, std::size_t i) {
  i += Utf16CharLength(text, i);
  while (i < text.size() && JoinsPrevious(text[i])) i += Utf16CharLength(text, i);
  return i;
}

std::size_t WithoutTrailingBlanks(std::u16string_view text, std::size_t start, std::size_t end) {
  while (end > start && text[end - 1] == kBlank) --end;
  return end;
}

// Appends the lines of one paragraph, text[start, end), which holds no
// line break.
void WrapParagraph(std::u16string_view text, std::size_t start, std::size_t end,
                   const TextWidth& measure, int width, std::vector<TextLine>& lines) {
  auto fits = [&](std::size_t from, std::size_t to) {
    return measure(text.substr(from, to - from)) <= width;
  };
  for (;;) {
    if (fits(start, end)) {
      lines.push_back({start, end - start});
      return;
    }
    // The last blank before which the line still fits.
    std::size_t lineEnd = start;
    for (std::size_t i = start; i < end; ++i) {
      if (text[i] != kBlank || i == start || text[i - 1] == kBlank) continue;
      const std::size_t candidate = WithoutTrailingBlanks(text, start, i);
      if (candidate == start) continue;  // only blanks so far
      if (!fits(start, candidate)) break;
      lineEnd = candidate;
    }
    std::size_t next = lineEnd;
    if (lineEnd == start) {
      // No blank helps: as many whole clusters as fit, at least one.
      lineEnd = ClusterEnd(text, start);
      for (std::size_t more = lineEnd; more < end; lineEnd = more) {
        more = ClusterEnd(text, lineEnd);
        if (!fits(start, more)) break;
      }
      next = lineEnd;
    }
    lines.push_back({start, lineEnd - start});
    while (next < end && text[next] == kBlank) ++next;
    if (next == end) return;
    start = next;
  }
}

}  // namespace

std::vector<TextLine> WrapLines(std::u16string_view text, const TextWidth& measure, int width) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(text.find(u'\n', start), text.size());
    WrapParagraph(text, start, end, measure, width, lines);
    if (end == text.size()) return lines;
    start = end + 1;
  }
}

std::u16string WrapToWidth(std::u16string_view text, const TextWidth& measure, int width) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 16);
  for (const TextLine& line : WrapLines(text, measure, width)) {
    out += text.substr(line.start, line.length);
    out += u'\n';
  }
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace korvalt
