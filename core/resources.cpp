// SPDX-License-Identifier: MIT
#include "core/resources.hpp"

#include "core/utf8.hpp"

namespace korvalt {

// Looks up message templates by identifier and fills them with one argument, cutting the finished
// text by whole characters.
std::string_view LoadResourceString(int id) {
  switch (id) {
    case kSConvertErrorTemplate: return "'%s' is not a valid floating point value";
    default: return {};
  }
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
  // The limit covers the filled text, template included; the cut is a prefix, so its byte count is
  // enough.
  const auto kept = CutToChars(out, kMaxMessageChars).size();
  out.resize(kept);
  return out;
}

}  // namespace korvalt
