// SPDX-License-Identifier: MIT
#pragma once
// The "Application Error" report of an error that nothing else handles:
// its text (core/fatal_report.hpp) for this program, shown in a box.
#include <exception>
#include <string>

#include "core/fatal_report.hpp"

namespace korvalt {

// The report text for an escaped error raised at `address` (nullptr when not
// known), with PartsOf's class and message. The module is the file name of
// the executable, at most kMaxModuleChars characters.
std::string FatalReportText(const std::exception_ptr& error, const void* address);

// Sets aside a little memory for the reports: an error that is the want of
// memory would otherwise leave none to write its report with. Call once at
// start-up; the reports release it when they need it.
void ReserveMemoryForReports() noexcept;

// Gives back what ReserveMemoryForReports set aside.
void ReleaseMemoryForReports() noexcept;

// Writes the report text to standard error and, when the application object
// exists, also shows it in an application-modal box captioned
// kFatalReportCaption with the critical icon and one OK button. Returns when
// the box is closed; never throws.
void ShowFatalReport(const std::string& text) noexcept;

// ShowFatalReport of the report text of an error raised at `address`.
void ShowFatalErrorReport(const std::exception_ptr& error, const void* address) noexcept;

}  // namespace korvalt
