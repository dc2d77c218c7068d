// SPDX-License-Identifier: MIT
#pragma once
// The report of an error that escaped the handling of one event.
#include <exception>

namespace korvalt {

// The program's error reporter (installed with SetErrorReporter). It first
// releases a mouse grab and any pressed button, so that nothing is left
// half-clicked behind the box, then shows what ClassifyEscapedError
// (core/escaped_error.hpp) gives, captioned with the application title:
// nothing, an ErrorBox with the typed text kept apart, or the Application
// Error report (ShowFatalReport); the rest of the program takes no input
// meanwhile, and goes on afterwards. Returns when the box is closed. Never
// throws.
void ShowErrorReport(std::exception_ptr error) noexcept;

}  // namespace korvalt
