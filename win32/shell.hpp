// SPDX-License-Identifier: MIT
#pragma once
// The whole life of the Windows edition, from the first step to the exit code.
#include <windows.h>

#include <memory>

class TfGen;

namespace korvalt::win32 {

// Makes the program's main window (TfGen), created hidden.
std::unique_ptr<TfGen> CreateMainForm(HINSTANCE instance);
using MainFormFactory = std::unique_ptr<TfGen> (*)(HINSTANCE instance);

// Start-up, in this order: the floating-point mode; the regional number
// settings; the common controls; the title (from the program file's name);
// the main window, made by `create` (tests pass a failing one); then the
// message loop until the main window is destroyed. Returns the exit code: 0 after a normal end, 1
// after an error outside the loop, which is shown in the "Application Error" box first. `mainForm`
// holds the window for as long as it exists.
int RunProgram(HINSTANCE instance, int showCommand, std::unique_ptr<TfGen>& mainForm,
               MainFormFactory create = &CreateMainForm) noexcept;

// Blocks in GetMessageW until WM_QUIT; every message goes through the
// window's inert-key filter and IsDialogMessageW first. Shows the window.
void RunMessageLoop(TfGen& mainForm, int showCommand);

}  // namespace korvalt::win32
