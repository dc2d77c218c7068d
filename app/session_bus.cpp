// SPDX-License-Identifier: MIT
#include "app/session_bus.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace korvalt {

namespace {

bool IsSocket(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

}  // namespace

void AvoidSessionBusAutolaunch() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return;
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (runtimeDir != nullptr && *runtimeDir != '\0' && IsSocket(std::string(runtimeDir) + "/bus")) {
    return;  // libdbus finds the user's bus there by itself
  }
  // Not a socket: the connection is refused at once, and libdbus takes the
  // address as given instead of launching a bus.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
}

}  // namespace korvalt
