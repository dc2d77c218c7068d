/*
 * Shows errors in message boxes, choosing the box by the type of the exception. ShowErrorReport
 * handles the program's own exceptions and passes other types to ShowFatalErrorReport. Both
 * swallow whatever fails while reporting, since they are noexcept and an escaping exception would
 * end the program.
 */
#include "win32/error_report.hpp"

#include "core/throw_address.hpp"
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
    try {
      // Rethrowing lets the catch clauses sort the error by type; the first match wins, so EAbort
      // must stay ahead of Exception.
      std::rethrow_exception(error);
    } catch (const EAbort&) {
      return;
    } catch (const Exception& e) {
      const std::wstring text = Widen(ErrorReportText(e.Message()));
      // The typed text of a conversion error, where the message holds it.
      const UserTextSpan user = dynamic_cast<const EConvertError*>(&e) != nullptr
                                    ? ConversionArgument(ToUtf16(Widen(e.Message())))
                                    : UserTextSpan{};
      // Read before the box opens, because the box then becomes the active window.
      const HWND active = GetActiveWindow();
      ShowMessageBox(active, text, user, caption, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
      // The owner may have been destroyed while the box was open.
      if (active != nullptr && IsWindow(active)) SetActiveWindow(active);
    } catch (...) {
      ShowFatalErrorReport(error, ThrowAddressOf(error));
    }
  } catch (...) {
    // Nothing is left to report with; the program goes on.
  }
}

void ShowFatalErrorReport(std::exception_ptr error, const void* address) noexcept {
  try {
    const std::wstring path = OwnExecutablePath();
    const std::string text =
        FatalReportText(error, Narrow(FileNameOf(path)), CodeOffsetOf(address));
    ShowMessageBox(nullptr, Widen(text), UserTextSpan{}, Widen(kFatalReportCaption),
                   MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  } catch (...) {
  }
}

}  // namespace korvalt::win32
