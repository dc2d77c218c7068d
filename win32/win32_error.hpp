// SPDX-License-Identifier: MIT
#pragma once
// A system call of the window system that failed.
#include <windows.h>

#include <string>

#include "core/errors.hpp"

namespace korvalt::win32 {

class EWin32Error : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EWin32Error"; }
};

// Throws EWin32Error "<call> failed (error <GetLastError()>)".
[[noreturn]] inline void ThrowLastError(const char* call) {
  throw EWin32Error(std::string(call) + " failed (error " + std::to_string(GetLastError()) + ")");
}

}  // namespace korvalt::win32
