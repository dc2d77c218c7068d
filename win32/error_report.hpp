#pragma once
// The reports of errors: the error box of an error that escaped the handling
// of one window message, and the "Application Error" box of an error that
// nothing else handles.
#include <windows.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace korvalt::win32 {

inline constexpr const wchar_t* kFatalReportCaption = L"Application Error";

// The caption of the error box: the title, set once by the shell at start-up.
void SetReportCaption(std::wstring title);
const std::wstring& ReportCaption();

// The error box text: the message followed by one "." (always, also after a ".").
std::string ErrorReportText(std::string_view message);

// "Exception <class> in module <module> at <address>.\n<message><dot>": the
// address as eight upper-case hexadecimal digits (00000000 when unknown),
// the dot only where the message is not empty and does not already end in ".".
std::string FatalReportText(std::string_view className, std::string_view module,
                            std::optional<std::uint64_t> codeOffset, std::string_view message);

// Shows an escaped error and returns when its box is closed; never throws.
// - a window that holds the mouse capture is sent WM_CANCELMODE first;
// - EAbort shows nothing;
// - another Exception: MessageBoxW with the title as caption, the text of
//   ErrorReportText, the stop icon, one OK button, task-modal, owned by the
//   active window, which is made active again afterwards;
// - anything else goes to ShowFatalErrorReport, and the program goes on.
void ShowErrorReport(std::exception_ptr error) noexcept;

// The "Application Error" box (no owner, task-modal, stop icon, one OK
// button) for an error raised at `address` (nullptr when not known).
void ShowFatalErrorReport(std::exception_ptr error, const void* address) noexcept;

// Runs body; an exception that escapes it is reported with ShowErrorReport
// and swallowed. Every window procedure of the program runs inside one: no
// C++ exception may unwind through the system's frames.
template <class Body>
void RunGuarded(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    ShowErrorReport(std::current_exception());
  }
}

}  // namespace korvalt::win32
