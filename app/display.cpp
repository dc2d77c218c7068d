// SPDX-License-Identifier: MIT
#include "app/display.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ui/x11.hpp"

namespace korvalt {

namespace {

// Picks a Qt platform from the environment and tests whether its display answers before Qt is
// started. The check takes the variables as views, walks the platform list and asks the probes
// passed in about each entry until one can work. An empty string means success at every level, and
// any other string is the reason shown to the user. The views point into the process environment,
// so the variables must not change while a check is using them.
std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

// Why one platform cannot work, or "".
std::string EntryReason(std::string_view entry, const DisplayEnvironment& env,
                        const DisplayProbes& probes) {
  // Without a colon, find gives npos and substr keeps the whole entry. "wayland-egl:x" becomes
  // "wayland-egl", which the prefix test below accepts.
  const std::string_view name = entry.substr(0, entry.find(':'));
  if (name == "xcb") {
    if (env.display.empty()) return "Cannot open a display: DISPLAY is not set";
    const std::string why = probes.x11(env.display);
    if (why.empty()) return {};
    return "Cannot open the X display " + Quoted(env.display) + ": " + why;
  }
  if (name.starts_with("wayland")) {
    if (!env.waylandSocket.empty()) return {};  // a connection handed over: Qt's to judge
    const std::string_view socket = env.waylandDisplay.empty() ? "wayland-0" : env.waylandDisplay;
    const std::string why = probes.wayland(socket, env.runtimeDir);
    if (why.empty()) return {};
    return "Cannot open the Wayland display " + Quoted(socket) + ": " + why;
  }
  return {};
}

std::string OpenWayland(std::string_view socketName, std::string_view runtimeDir) {
  std::string path;
  if (socketName.starts_with('/')) {
    path = socketName;
  } else {
    // Only a relative name needs the runtime directory; an absolute path works without it.
    if (runtimeDir.empty()) return "XDG_RUNTIME_DIR is not set";
    path = std::string(runtimeDir) + "/" + std::string(socketName);
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave room for its terminating null, which the copy below includes: a sun_path
  // of 108 bytes takes at most 107 characters.
  if (path.size() >= sizeof address.sun_path) return "the socket path is too long";
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::strerror(errno);
  const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  // Saved before close, which may overwrite errno.
  const int error = errno;
  ::close(fd);
  if (rc == 0) return {};
  return "no compositor listens on " + path + " (" + std::strerror(error) + ")";
}

}  // namespace

const char* DefaultPlatform(std::string_view display, std::string_view waylandDisplay,
                            std::string_view waylandSocket) {
  if (display.empty() && !(waylandDisplay.empty() && waylandSocket.empty())) return "wayland";
  return "xcb";
}

void ChooseDefaultPlatform() {
  // Env makes unset and empty look alike, so the call below has to overwrite a variable that
  // exists but is empty.
  if (!Env("QT_QPA_PLATFORM").empty()) return;
  ::setenv("QT_QPA_PLATFORM",
           DefaultPlatform(Env("DISPLAY"), Env("WAYLAND_DISPLAY"), Env("WAYLAND_SOCKET")), 1);
}

std::string NoDisplayReason(const DisplayEnvironment& environment, const DisplayProbes& probes) {
  const std::string_view list =
      environment.qpaPlatform.empty()
          ? std::string_view(DefaultPlatform(environment.display, environment.waylandDisplay,
                                             environment.waylandSocket))
          : environment.qpaPlatform;
  std::string first;
  std::string_view rest = list;
  while (true) {
    const auto semicolon = rest.find(';');
    const std::string_view entry = rest.substr(0, semicolon);
    // Empty entries, as in "xcb;;wayland", are skipped and give no verdict.
    if (!entry.empty()) {
      std::string reason = EntryReason(entry, environment, probes);
      if (reason.empty()) return {};
      // Later failures do not replace the first: the platform listed first is the one reported.
      if (first.empty()) first = std::move(reason);
    }
    // Must come before the removal: npos + 1 wraps to 0, which would remove nothing and repeat the
    // last entry for ever.
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  return first;
}

DisplayProbes SystemDisplayProbes() { return {&X11ConnectionProblem, &OpenWayland}; }

void CheckDisplayAvailable() {
  const DisplayEnvironment environment{Env("QT_QPA_PLATFORM"), Env("DISPLAY"),
                                       Env("WAYLAND_DISPLAY"), Env("WAYLAND_SOCKET"),
                                       Env("XDG_RUNTIME_DIR")};
  const std::string reason = NoDisplayReason(environment, SystemDisplayProbes());
  if (!reason.empty()) throw EDisplayError(reason);
}

}  // namespace korvalt
