#include "core/resources.hpp"

#include "core/utf8.hpp"

namespace korvalt {

std::string_view LoadResourceString(int id) {
  switch (id) {
    case kSConvertErrorTemplate:
      return "'%s' is not a valid floating point value";
    default:
      return {};
  }
}

namespace {

// Length of the character starting at text[i]: a whole UTF-8 sequence, or
// the single byte where none starts there.
std::size_t CharLength(std::string_view text, std::size_t i) {
  char32_t codePoint;
  const std::size_t len = DecodeUtf8(text, i, codePoint);
  return len == 0 ? 1 : len;
}

}  // namespace

std::string_view CutToChars(std::string_view text, std::size_t maxChars) {
  std::size_t i = 0;
  for (std::size_t chars = 0; i < text.size() && chars < maxChars; ++chars) {
    i += CharLength(text, i);
  }
  return text.substr(0, i);
}

std::string FormatMessageText(std::string_view templ, std::string_view argument) {
  std::string out;
  const auto at = templ.find("%s");
  if (at == std::string_view::npos) {
    out.assign(templ);
  } else {
    out.reserve(templ.size() + argument.size());
    out.append(templ.substr(0, at));
    out.append(argument);
    out.append(templ.substr(at + 2));
  }
  const auto kept = CutToChars(out, kMaxMessageChars).size();
  out.resize(kept);
  return out;
}

}  // namespace korvalt
