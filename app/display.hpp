// SPDX-License-Identifier: MIT
#pragma once
// Which window system the program runs on, and whether it can be reached.
// Qt aborts the process when it cannot open its platform; checking first
// lets start-up fail with an ordinary error that names the display.
#include <functional>
#include <string>
#include <string_view>

#include "core/errors.hpp"

namespace korvalt {

// No display could be opened.
KORVALT_ERROR_CLASS(EDisplayError, Exception);

// The platform used when QT_QPA_PLATFORM is unset or empty: X11 wherever an
// X server is named (DISPLAY), also in a Wayland session (through XWayland),
// because only there can the window centre itself on the screen; Wayland
// when only a compositor is named (WAYLAND_DISPLAY or WAYLAND_SOCKET); else
// X11, whose check then reports the missing DISPLAY.
const char* DefaultPlatform(std::string_view display, std::string_view waylandDisplay,
                            std::string_view waylandSocket);

// Sets QT_QPA_PLATFORM to DefaultPlatform of the process environment when it
// is unset or empty; a value the user has set is left as it is.
void ChooseDefaultPlatform();

// Opening a display: each returns "" when the display answers, else why not.
struct DisplayProbes {
  std::function<std::string(std::string_view display)> x11;
  // `socket` is the Wayland display name as given (a name under
  // XDG_RUNTIME_DIR, or an absolute path).
  std::function<std::string(std::string_view socket, std::string_view runtimeDir)> wayland;
};

// The display environment the check looks at.
struct DisplayEnvironment {
  std::string_view qpaPlatform;     // QT_QPA_PLATFORM
  std::string_view display;         // DISPLAY
  std::string_view waylandDisplay;  // WAYLAND_DISPLAY
  std::string_view waylandSocket;   // WAYLAND_SOCKET (a socket handed over)
  std::string_view runtimeDir;      // XDG_RUNTIME_DIR
};

// The platforms to try are QT_QPA_PLATFORM, a list separated by ";" whose
// entries may carry ":options", or DefaultPlatform when it is empty.
// Returns "" when one of them can work, else why the first one cannot:
// xcb needs DISPLAY naming an X server that accepts the connection and has
// the screen the name asks for (".screen", default 0), wayland
// a compositor listening on WAYLAND_DISPLAY (default "wayland-0"). Every
// other platform (offscreen ...) is left for Qt to judge.
std::string NoDisplayReason(const DisplayEnvironment& environment, const DisplayProbes& probes);

// The probes that really connect (and disconnect at once).
DisplayProbes SystemDisplayProbes();

// Throws EDisplayError when NoDisplayReason, applied to the process
// environment and the system's probes, is not empty.
void CheckDisplayAvailable();

}  // namespace korvalt
