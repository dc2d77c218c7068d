// SPDX-License-Identifier: MIT
#pragma once
// The reports of errors: the error box of an error that escaped the handling
// of one window message, and the "Application Error" box of an error that
// nothing else handles.
// Which box an error gets, and its text, are the core's
// (core/escaped_error.hpp, core/fatal_report.hpp).
#include <windows.h>

#include <exception>
#include <string>
#include <string_view>

#include "core/errors.hpp"
#include "core/fatal_report.hpp"

namespace korvalt::win32 {

// The caption of the error box: the title, set once by the shell at start-up.
void SetReportCaption(std::wstring title);

// Shows an escaped error and returns when its box is closed; never throws.
// A window that holds the mouse capture is sent WM_CANCELMODE first; then
// what ClassifyEscapedError (core/escaped_error.hpp) gives is shown: nothing;
// the message box (win32/message_box.hpp) with the title as caption, the
// typed text kept apart, the stop icon and one OK button, task-modal, owned
// by the active window, which is made active again afterwards; or the
// Application Error report, after which the program goes on.
void ShowErrorReport(std::exception_ptr error) noexcept;

// The "Application Error" box (no owner, task-modal, stop icon, one OK
// button) with a report's text.
void ShowFatalReport(std::wstring_view text) noexcept;

// ShowFatalReport of the report of an error raised at `address` (nullptr
// when not known).
void ShowFatalErrorReport(std::exception_ptr error, const void* address) noexcept;

}  // namespace korvalt::win32
