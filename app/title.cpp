/*
 * Forms the application title from the link /proc/self/exe: the path is cut to a name, which is
 * lower-cased after its first character, and the result is kept for later calls.
 */
#include "app/title.hpp"

#include <limits.h>
#include <unistd.h>

#include <QChar>

#include "core/title_name.hpp"
#include "core/utf8.hpp"

namespace korvalt {

std::string_view FileNameOf(std::string_view path) {
  const auto slash = path.rfind('/');
  // A path that ends in "/" gives an empty name.
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FormTitle(std::string_view exePath) {
  const std::string_view name = TitleName(exePath, '/');

  std::string title;
  title.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(name, i, cp);
    // Moving on by one byte keeps the loop from standing still here.
    if (len == 0) {  // not UTF-8: the byte stays as it is
      title += name[i];
      ++i;
      continue;
    }
    // i counts bytes, so it is 0 only for the first character, however many bytes that has.
    if (i == 0) {
      title.append(name.substr(0, len));
    } else {
      AppendUtf8(title, QChar::toLower(cp));
    }
    i += len;
  }
  return title;
}

std::string OwnExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  // A result that fills the buffer may have been cut short.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return {};
  // readlink writes no terminating zero, so the length must come from n.
  return std::string(buffer, static_cast<std::size_t>(n));
}

const std::string& ApplicationTitle() {
  static const std::string title = FormTitle(OwnExecutablePath());
  return title;
}

}  // namespace korvalt
