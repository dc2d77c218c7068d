// SPDX-License-Identifier: MIT
#pragma once
// The main window's keyboard rules over the dialog manager's
// (IsDialogMessageW): which keys it must not act on, which button Enter
// clicks, and what a control entered from the keyboard does.
#include <windows.h>

#include "ui/layout.hpp"

namespace korvalt::win32 {

// The keys that the dialog manager would act on but that must run nothing
// in window: Enter with Shift, Ctrl or Alt, and Tab with Ctrl. The message
// loop drops them before IsDialogMessageW sees them.
bool IsInertKey(HWND window, const MSG& msg) noexcept;

// The button the table makes the default: Enter clicks it unless another
// button has the focus.
Control DefaultButton();

// Gives control the focus as Tab does: an edit box selects its whole text.
// Does nothing for nullptr.
void FocusFromKeyboard(HWND control);

}  // namespace korvalt::win32
