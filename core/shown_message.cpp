// SPDX-License-Identifier: MIT
#include "core/shown_message.hpp"

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/resources.hpp"
#include "core/utf16.hpp"

namespace korvalt {

namespace {

constexpr char16_t kLrm = 0x200E;
constexpr char16_t kLre = 0x202A;
constexpr char16_t kRle = 0x202B;
constexpr char16_t kPdf = 0x202C;
constexpr char16_t kLro = 0x202D;
constexpr char16_t kRlo = 0x202E;
constexpr char16_t kLri = 0x2066;
constexpr char16_t kRli = 0x2067;
constexpr char16_t kFsi = 0x2068;
constexpr char16_t kPdi = 0x2069;

bool IsIsolateInitiator(char16_t c) { return c == kLri || c == kRli || c == kFsi; }
bool IsEmbeddingInitiator(char16_t c) { return c == kLre || c == kRle || c == kLro || c == kRlo; }

// The characters that end a paragraph for the bidirectional algorithm
// (class B): isolates, embeddings and the paragraph's direction stop there.
bool EndsParagraph(char16_t c) {
  return c == u'\n' || c == u'\r' || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2029;
}

// Whether a character can move other text when laid out: a letter of a
// right-to-left script (the blocks of Hebrew, Arabic, Syriac, Thaana, N'Ko
// and their kin, their presentation forms, and the right-to-left blocks
// beyond 16 bits) or a directional formatting character. The blocks hold a
// few neutral characters too; taking them along only adds marks.
bool CanReorder(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFE) || (c >= 0x10800 && c <= 0x10FFF) ||
         (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x061C || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool AnyCanReorder(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf16CharLength(text, i);
    char32_t c = text[i];
    if (length == 2) c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    if (CanReorder(c)) return true;
    i += length;
  }
  return false;
}

// One paragraph of the user's text, followed by the ends of what it leaves
// open, innermost first: a PDF for an embedding or override, a PDI for an
// isolate. What it opens and closes is followed as the bidirectional
// algorithm follows it: a PDF ends only an embedding of the text's own
// opened inside its innermost isolate, a PDI ends its innermost isolate with
// every embedding inside. An end with nothing of the text's own to end does
// nothing, since the rest of the paragraph opens nothing.
void AppendClosed(std::u16string& out, std::u16string_view paragraph) {
  std::vector<bool> open;  // what the text opened, innermost last; true for an isolate
  for (char16_t c : paragraph) {
    if (IsEmbeddingInitiator(c) || IsIsolateInitiator(c)) {
      open.push_back(IsIsolateInitiator(c));
    } else if (c == kPdf) {
      if (!open.empty() && !open.back()) open.pop_back();
    } else if (c == kPdi) {
      const auto isolate = std::find(open.rbegin(), open.rend(), true);
      if (isolate != open.rend()) open.erase(std::prev(isolate.base()), open.end());
    }
  }
  out += paragraph;
  for (auto it = open.rbegin(); it != open.rend(); ++it) out += *it ? kPdi : kPdf;
}

// Each paragraph of the user's text is closed on its own; the separators
// stay between them.
std::u16string Closed(std::u16string_view user) {
  std::u16string out;
  out.reserve(user.size() + 8);
  std::size_t from = 0;
  for (std::size_t i = 0; i <= user.size(); ++i) {
    if (i < user.size() && !EndsParagraph(user[i])) continue;
    AppendClosed(out, user.substr(from, i - from));
    if (i < user.size()) out += user[i];
    from = i + 1;
  }
  return out;
}

// The part of span that lies in [start, start + length), relative to start.
UserTextSpan Within(UserTextSpan span, std::size_t start, std::size_t length) {
  const std::size_t from = std::clamp(span.start, start, start + length);
  const std::size_t to = std::clamp(span.start + span.length, from, start + length);
  return {from - start, to - from};
}

}  // namespace

UserTextSpan ConversionArgument(std::u16string_view message) {
  const std::u16string templ = Utf16FromUtf8(LoadResourceString(kSConvertErrorTemplate));
  const std::size_t at = templ.find(u"%s");
  if (at == std::u16string::npos) return {};
  const std::u16string_view before = std::u16string_view(templ).substr(0, at);
  const std::u16string_view after = std::u16string_view(templ).substr(at + 2);
  if (message.substr(0, before.size()) != before) return {};
  const bool whole = message.size() >= before.size() + after.size() &&
                     message.substr(message.size() - after.size()) == after;
  const std::size_t end = whole ? message.size() - after.size() : message.size();
  return {before.size(), end - before.size()};
}

std::u16string CloseUserText(std::u16string_view message, UserTextSpan user) {
  const UserTextSpan span = Within(user, 0, message.size());
  if (span.length == 0) return std::u16string(message);  // nothing of the user's to close
  std::u16string out(message.substr(0, span.start));
  out += Closed(message.substr(span.start, span.length));
  out += message.substr(span.start + span.length);
  return out;
}

std::u16string ShownMessage(std::u16string_view message, UserTextSpan user,
                            const std::vector<TextLine>& lines) {
  std::u16string out;
  out.reserve(message.size() + 2 * lines.size() + 16);
  for (const TextLine& line : lines) {
    if (&line != &lines.front()) out += u'\n';
    const std::u16string_view text = message.substr(line.start, line.length);
    const UserTextSpan span = Within(user, line.start, line.length);
    // A line whose part of the text cannot reorder anything needs no marks,
    // which a box whose font lacks them (Wine's) would show as boxes.
    if (!AnyCanReorder(text.substr(span.start, span.length))) {
      out += text;
      continue;
    }
    out += kLrm;
    for (char16_t c : CloseUserText(text, span)) {
      out += c;
      if (EndsParagraph(c)) out += kLrm;
    }
  }
  return out;
}

std::u16string ShownMessage(std::u16string_view message, UserTextSpan user,
                            const TextWidth& measure, int width) {
  return ShownMessage(message, user, WrapLines(message, measure, width));
}

std::u16string ShownMessage(std::u16string_view message, UserTextSpan user) {
  std::vector<TextLine> paragraphs;
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(message.find(u'\n', start), message.size());
    paragraphs.push_back({start, end - start});
    if (end == message.size()) break;
    start = end + 1;
  }
  return ShownMessage(message, user, paragraphs);
}

}  // namespace korvalt
