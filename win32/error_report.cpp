// SPDX-License-Identifier: MIT
#include "win32/error_report.hpp"

#include "core/escaped_error.hpp"
#include "core/throw_address.hpp"
#include "core/utf16.hpp"
#include "win32/code_offset.hpp"
#include "win32/message_box.hpp"
#include "win32/text.hpp"
#include "win32/title.hpp"

namespace korvalt::win32 {

namespace {

// Empty until SetReportCaption is called, so that call has to come before the first report.
std::wstring caption;

}  // namespace

void SetReportCaption(std::wstring title) { caption = std::move(title); }

void ShowErrorReport(std::exception_ptr error) noexcept {
  try {
    if (HWND captured = GetCapture()) SendMessageW(captured, WM_CANCELMODE, 0, 0);
    const EscapedError shown =
        ClassifyEscapedError(error, {Narrow(caption), Narrow(FileNameOf(OwnExecutablePath())),
                                     CodeOffsetOf(ThrowAddressOf(error))});
    // The core's UTF-8 as UTF-16 by the core's own rule, so that the span it
    // gives in units falls on the same characters.
    const std::wstring text = FromUtf16(Utf16FromUtf8(shown.text));
    switch (shown.shown) {
      case ErrorShown::kNothing: break;
      case ErrorShown::kErrorBox: {
        // The title as the system gave it: a file name may hold a lone
        // surrogate, which the UTF-8 caption cannot carry.
        const HWND active = GetActiveWindow();
        ShowMessageBox(active, text, shown.userUnits, caption, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
        if (active != nullptr && IsWindow(active)) SetActiveWindow(active);
        break;
      }
      case ErrorShown::kApplicationError: ShowFatalReport(text); break;
    }
  } catch (...) {
    // Nothing is left to report with; the program goes on.
  }
}

void ShowFatalReport(std::wstring_view text) noexcept {
  try {
    ShowMessageBox(nullptr, text, UserTextSpan{}, Widen(kFatalReportCaption),
                   MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  } catch (...) {
  }
}

void ShowFatalErrorReport(std::exception_ptr error, const void* address) noexcept {
  try {
    const std::wstring path = OwnExecutablePath();
    ShowFatalReport(Widen(FatalReportText(error, Narrow(FileNameOf(path)), CodeOffsetOf(address))));
  } catch (...) {
  }
}

}  // namespace korvalt::win32
