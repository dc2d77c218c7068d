// SPDX-License-Identifier: MIT
#pragma once
// The one guard around every place where a toolkit or the system calls the
// program's code. Those frames (Qt's, the Win32 window manager's) have no
// unwind tables, so a C++ exception must never pass through one: it would
// leak, skip the rest of their handling or abort the process. Nothing above
// the guard catches anything. Whatever escapes a handler is caught here and
// handed to the error reporter the edition's shell installed, and the event
// loop goes on.
// - Qt edition: slots, event handlers, event filters and queued calls; the
//   application object also delivers every event inside it
//   (KorvaltApplication::notify), for what Qt's own handlers throw.
// - Win32 edition: every window procedure and subclass procedure.
#include <exception>

namespace korvalt {

// Shows (or, for EAbort, swallows) an error that escaped a handler. Must not
// throw.
using ErrorReporter = void (*)(std::exception_ptr error) noexcept;

// Installs the reporter; nullptr restores the built-in one, which writes to
// standard error what ClassifyEscapedError gives (for tools and tests that
// run the window without the edition's shell): the class and the box's text,
// or "Application Error" and the class. Each shell installs its own
// ShowErrorReport (app/error_report.hpp, win32/error_report.hpp), which shows
// the error box, at start-up. Returns the previous one.
ErrorReporter SetErrorReporter(ErrorReporter reporter) noexcept;

// Hands an escaped error to the installed reporter.
void ReportEscapedError(std::exception_ptr error) noexcept;

// Runs body; an exception that escapes it is reported and swallowed.
template <class Body>
void RunGuarded(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    ReportEscapedError(std::current_exception());
  }
}

}  // namespace korvalt
