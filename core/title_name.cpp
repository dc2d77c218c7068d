// SPDX-License-Identifier: MIT
#include "core/title_name.hpp"

#include "core/lower_case.hpp"
#include "core/utf16.hpp"
#include "core/utf8.hpp"

namespace korvalt {

namespace {

// Turns a program path into a title in two steps: TitleName narrows the path to a bare name, and
// TitleOf copies that name with its later characters lower-cased. Each step has a UTF-8 and a
// UTF-16 form. TitleName returns a view into the caller's path, so that text must outlive it.
template <class Char>
std::basic_string_view<Char> NameOf(std::basic_string_view<Char> path, Char separator) {
  const auto at = path.rfind(separator);
  if (at != std::basic_string_view<Char>::npos) path.remove_prefix(at + 1);
  // The folders are gone by now, so a dot in a folder name cuts nothing.
  return path.substr(0, path.find(Char('.')));  // npos keeps the whole name
}

}  // namespace

std::string_view TitleName(std::string_view path, char separator) noexcept {
  return NameOf(CutToChars(path, kTitlePathChars), separator);
}

std::u16string_view TitleName(std::u16string_view path, char16_t separator) noexcept {
  return NameOf(CutToChars(path, kTitlePathChars), separator);
}

std::string TitleOf(std::string_view name) {
  std::string title;
  title.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(name, i, cp);
    const std::size_t bytes = len == 0 ? 1 : len;  // a byte that is no UTF-8 stays
    if (i == 0 || len == 0)
      title.append(name.substr(i, bytes));
    else
      AppendUtf8(title, SimpleLowerCase(cp));
    i += bytes;
  }
  return title;
}

std::u16string TitleOf(std::u16string_view name) {
  std::u16string title;
  title.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t len = Utf16CharLength(name, i);
    const bool paired = len == 2;
    // An unpaired surrogate is copied unchanged and never reaches the case mapping.
    const bool lone = !paired && (IsLeadSurrogate(name[i]) || IsTrailSurrogate(name[i]));
    if (i == 0 || lone) {
      title.append(name.substr(i, len));
    } else {
      char32_t cp = name[i];
      // For example, D801 DC00 gives 0x10000 + (1 << 10) + 0 = 0x10400.
      if (paired) cp = 0x10000 + ((cp - 0xD800) << 10) + (name[i + 1] - 0xDC00);
      AppendUtf16(title, SimpleLowerCase(cp));
    }
    i += len;
  }
  return title;
}

}  // namespace korvalt
