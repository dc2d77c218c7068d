#pragma once
// The report of an error that escaped the handling of one event.
#include <exception>

#include "core/errors.hpp"  // ErrorReportText, the box text

namespace korvalt {

// The program's error reporter (installed with SetErrorReporter):
// - first releases a mouse grab and any pressed button, so that nothing is
//   left half-clicked behind the box;
// - an error that is not an Exception goes to ShowFatalErrorReport, and the
//   program goes on;
// - EAbort (and what derives from it) shows nothing;
// - any other Exception shows an ErrorBox captioned with the application
//   title, with ErrorReportText(message), while the rest of the program takes
//   no input.
// Returns when the box is closed. Never throws.
void ShowErrorReport(std::exception_ptr error) noexcept;

}  // namespace korvalt
