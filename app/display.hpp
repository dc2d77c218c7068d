#pragma once
// Whether the window system Qt is about to use can be reached. Qt aborts the
// process when it cannot open its platform; checking first lets start-up
// fail with an ordinary error instead.
#include <string>
#include <string_view>

#include "core/errors.hpp"

namespace korvalt {

// No display could be opened.
class EDisplayError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EDisplayError"; }
};

// The platforms to try: `platformArgument` (the value of a -platform
// argument) if given, else `qpaPlatform` (QT_QPA_PLATFORM), a list separated
// by ";" whose entries may carry ":options". Returns why none of them can
// work, or "" when one may: xcb needs DISPLAY, wayland needs WAYLAND_DISPLAY,
// the default (no list) needs either; offscreen and every other platform
// are left for Qt to judge.
std::string NoDisplayReason(std::string_view platformArgument, std::string_view qpaPlatform,
                            std::string_view display, std::string_view waylandDisplay);

// The value of the last "-platform"/"--platform" argument, or "".
std::string_view PlatformArgument(int argc, char** argv);

// Throws EDisplayError when NoDisplayReason, applied to the arguments and
// the environment, is not empty.
void CheckDisplayAvailable(int argc, char** argv);

}  // namespace korvalt
