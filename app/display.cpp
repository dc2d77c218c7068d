#include "app/display.hpp"

#include <cstdlib>

namespace korvalt {

namespace {

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

// Why one platform cannot work, or "".
std::string EntryReason(std::string_view entry, std::string_view display,
                        std::string_view waylandDisplay) {
  const std::string_view name = entry.substr(0, entry.find(':'));
  if (name == "xcb" && display.empty()) return "DISPLAY is not set";
  if (name.starts_with("wayland") && waylandDisplay.empty()) return "WAYLAND_DISPLAY is not set";
  return {};
}

}  // namespace

std::string NoDisplayReason(std::string_view platformArgument, std::string_view qpaPlatform,
                            std::string_view display, std::string_view waylandDisplay) {
  const std::string_view list = platformArgument.empty() ? qpaPlatform : platformArgument;
  if (list.empty()) {
    if (display.empty() && waylandDisplay.empty()) {
      return "Cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    return {};
  }
  std::string first;
  std::string_view rest = list;
  while (true) {
    const auto semicolon = rest.find(';');
    const std::string_view entry = rest.substr(0, semicolon);
    if (!entry.empty()) {
      std::string reason = EntryReason(entry, display, waylandDisplay);
      if (reason.empty()) return {};
      if (first.empty()) first = std::move(reason);
    }
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  return first.empty() ? std::string() : "Cannot open a display: " + first;
}

std::string_view PlatformArgument(int argc, char** argv) {
  std::string_view value;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-platform" || arg == "--platform") value = argv[++i];
  }
  return value;
}

void CheckDisplayAvailable(int argc, char** argv) {
  const std::string reason = NoDisplayReason(PlatformArgument(argc, argv), Env("QT_QPA_PLATFORM"),
                                             Env("DISPLAY"), Env("WAYLAND_DISPLAY"));
  if (!reason.empty()) throw EDisplayError(reason);
}

}  // namespace korvalt
