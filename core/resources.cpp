#include "core/resources.hpp"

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

// Length of the UTF-8 sequence starting at text[i], or 1 where the bytes there
// do not form a valid sequence.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t len;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) len = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) len = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) len = 4;
  else return 1;
  if (i + len > text.size()) return 1;
  for (std::size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 1;
  }
  const auto second = static_cast<unsigned char>(text[i + 1]);
  // Overlong forms, surrogates and code points above U+10FFFF.
  if (lead == 0xE0 && second < 0xA0) return 1;
  if (lead == 0xED && second > 0x9F) return 1;
  if (lead == 0xF0 && second < 0x90) return 1;
  if (lead == 0xF4 && second > 0x8F) return 1;
  return len;
}

}  // namespace

std::string_view CutToChars(std::string_view text, std::size_t maxChars) {
  std::size_t i = 0;
  for (std::size_t chars = 0; i < text.size() && chars < maxChars; ++chars) {
    i += SequenceLength(text, i);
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
