#include "core/shown_message.hpp"

#include <algorithm>

#include "core/resources.hpp"
#include "core/utf16.hpp"

namespace korvalt {

namespace {

constexpr char16_t kLrm = 0x200E;
constexpr char16_t kLri = 0x2066;
constexpr char16_t kRli = 0x2067;
constexpr char16_t kFsi = 0x2068;
constexpr char16_t kPdi = 0x2069;

bool IsIsolateInitiator(char16_t c) { return c == kLri || c == kRli || c == kFsi; }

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

// One paragraph of the user's text in an isolate of its own. A PDI of the
// text that has no initiator before it would close our isolate early: it
// gets an FSI of its own at the start. An initiator the text leaves open
// would take our PDI: it gets a PDI of its own at the end.
void AppendIsolated(std::u16string& out, std::u16string_view paragraph) {
  int open = 0;
  int unopened = 0;
  for (char16_t c : paragraph) {
    if (IsIsolateInitiator(c)) {
      ++open;
    } else if (c == kPdi) {
      if (open > 0) {
        --open;
      } else {
        ++unopened;
      }
    }
  }
  out += kFsi;
  out.append(static_cast<std::size_t>(unopened), kFsi);
  out += paragraph;
  out.append(static_cast<std::size_t>(open), kPdi);
  out += kPdi;
}

// Each paragraph of the user's text is isolated on its own; the separators
// stay outside.
std::u16string Isolated(std::u16string_view user) {
  std::u16string out;
  out.reserve(user.size() + 8);
  std::size_t from = 0;
  for (std::size_t i = 0; i <= user.size(); ++i) {
    if (i < user.size() && !EndsParagraph(user[i])) continue;
    AppendIsolated(out, user.substr(from, i - from));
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

std::u16string IsolateUserText(std::u16string_view message, UserTextSpan user) {
  const UserTextSpan span = Within(user, 0, message.size());
  if (span.length == 0) return std::u16string(message);  // nothing of the user's to keep apart
  std::u16string out(message.substr(0, span.start));
  out += Isolated(message.substr(span.start, span.length));
  out += message.substr(span.start + span.length);
  return out;
}

std::u16string ShownMessage(std::u16string_view message, UserTextSpan user,
                            const std::vector<TextLine>& lines) {
  const UserTextSpan typed = Within(user, 0, message.size());
  // A text that cannot reorder anything needs no marks, which a box whose
  // font lacks them (Wine's) would show as boxes.
  const bool marked = AnyCanReorder(message.substr(typed.start, typed.length));
  std::u16string out;
  out.reserve(message.size() + 2 * lines.size() + 16);
  for (const TextLine& line : lines) {
    if (&line != &lines.front()) out += u'\n';
    const std::u16string_view text = message.substr(line.start, line.length);
    const UserTextSpan span = Within(user, line.start, line.length);
    if (!marked || span.length == 0) {
      out += text;
      continue;
    }
    out += kLrm;
    for (char16_t c : IsolateUserText(text, span)) {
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

}  // namespace korvalt
