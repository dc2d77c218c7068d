#pragma once
// The one guard around every place where Qt calls the program's code: slots,
// event handlers, event filters and queued calls; the application object
// also delivers every event inside it (KorvaltApplication::notify), for what
// Qt's own handlers throw. Qt's own frames have no
// unwind tables, so a C++ exception must never pass through one (it would
// leak, skip the rest of Qt's handling or abort the process); nothing above
// the guard catches anything. Whatever escapes a handler is caught here and
// handed to the error reporter, and the event loop goes on.
#include <exception>

namespace korvalt {

// Shows (or, for EAbort, swallows) an error that escaped a handler. Must not
// throw.
using ErrorReporter = void (*)(std::exception_ptr error) noexcept;

// Installs the reporter; nullptr restores the built-in one, which writes
// ErrorReportText of the message to standard error (for tools and tests that
// run the window without the application shell). The program installs
// ShowErrorReport (app/error_report.hpp), which shows the error box, at
// start-up. Returns the previous one.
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
