// SPDX-License-Identifier: MIT
#include "win32/shell.hpp"

#include <commctrl.h>

#include "core/fpu.hpp"
#include "core/guard.hpp"
#include "core/number_settings.hpp"
#include "core/throw_address.hpp"
#include "win32/error_report.hpp"
#include "win32/main_window.hpp"
#include "win32/title.hpp"
#include "win32/win32_error.hpp"

namespace korvalt::win32 {

void RunMessageLoop(TfGen& mainForm, int showCommand) {
  ShowWindow(mainForm.Window(), showCommand);
  MSG msg;
  for (;;) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) return;  // WM_QUIT
    if (got == -1) ThrowLastError("GetMessageW");
    if (mainForm.IsInertKey(msg)) continue;
    HWND window = mainForm.Window();
    // A true result means the message has already been processed, so translating and dispatching
    // it again would deliver it twice.
    if (window != nullptr && IsDialogMessageW(window, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

std::unique_ptr<TfGen> CreateMainForm(HINSTANCE instance) {
  return std::make_unique<TfGen>(instance);
}

int RunProgram(HINSTANCE instance, int showCommand, std::unique_ptr<TfGen>& mainForm,
               MainFormFactory create) noexcept {
  try {
    ResetFpuMode();  // the C run-time's start-up leaves a mode of its own choosing
    LoadNumberSettings();
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    if (!InitCommonControlsEx(&controls)) ThrowLastError("InitCommonControlsEx");
    SetReportCaption(FormTitle(OwnExecutablePath()));
    SetErrorReporter(&ShowErrorReport);
    // The window goes into the caller's variable, declared outside the try block, so it still
    // exists while the catch block shows the report. If `create` throws, nothing is assigned.
    mainForm = create(instance);
    RunMessageLoop(*mainForm, showCommand);
    mainForm.reset();
    return 0;
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    ShowFatalErrorReport(error, ThrowAddressOf(error));
    mainForm.reset();
    return 1;
  }
}

}  // namespace korvalt::win32
