/*
 * Both overloads cut the path, then share one template; the result is a view of the caller's
 * characters and must not outlive them.
 */
#include "core/title_name.hpp"

#include "core/utf16.hpp"
#include "core/utf8.hpp"

namespace korvalt {

namespace {

template <class Char>
std::basic_string_view<Char> NameOf(std::basic_string_view<Char> path, Char separator) {
  const auto at = path.rfind(separator);
  // The folders go first, so a dot in a folder name cannot end the title.
  if (at != std::basic_string_view<Char>::npos) path.remove_prefix(at + 1);
  return path.substr(0, path.find(Char('.')));  // npos keeps the whole name
}

}  // namespace

std::string_view TitleName(std::string_view path, char separator) noexcept {
  return NameOf(CutToChars(path, kTitlePathChars), separator);
}

std::u16string_view TitleName(std::u16string_view path, char16_t separator) noexcept {
  return NameOf(CutToChars(path, kTitlePathChars), separator);
}

}  // namespace korvalt
