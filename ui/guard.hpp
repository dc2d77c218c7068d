#pragma once
// The one guard around every place where Qt calls the program's code. Qt's
// own frames have no unwind tables, so no C++ exception may pass through
// them: whatever escapes a handler is caught here and handed to the error
// reporter, and the event loop goes on.
#include <exception>

namespace korvalt {

// Shows (or, for EAbort, swallows) an error that escaped a handler. Must not
// throw.
using ErrorReporter = void (*)(std::exception_ptr error) noexcept;

// Installs the reporter; nullptr restores the built-in one (a plain-text
// message box with the message followed by ".", for window tests that run
// without the application shell). The program installs ShowErrorReport
// (app/error_report.hpp) at start-up. Returns the previous one.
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
