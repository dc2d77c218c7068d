// SPDX-License-Identifier: MIT
#include "app/title.hpp"

#include <limits.h>
#include <unistd.h>

#include "core/title_name.hpp"

namespace korvalt {

// The result is a view into the caller's characters, so it must not outlive them; a path ending in
// "/" gives an empty view.
std::string_view FileNameOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FormTitle(std::string_view exePath) { return TitleOf(TitleName(exePath, '/')); }

std::string OwnExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  // A result that fills the buffer may have been cut short.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return {};
  // readlink writes no terminating null, so the length has to come from its count.
  return std::string(buffer, static_cast<std::size_t>(n));
}

const std::string& ApplicationTitle() {
  // If forming the title throws, the static stays uninitialized and the next call tries again.
  static const std::string title = FormTitle(OwnExecutablePath());
  return title;
}

}  // namespace korvalt
