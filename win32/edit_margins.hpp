// SPDX-License-Identifier: MIT
#pragma once
// The text margins of an EDIT box, the same on Windows and under Wine.
#include <windows.h>

namespace korvalt::win32 {

// Puts an edit box's text left pixels inside its client area and lets it
// run up to right pixels before the client area's right edge. Windows
// places the text at the margins themselves, Wine one pixel further in: the
// format rectangle that results tells which.
void SetTextMargins(HWND box, int left, int right);

}  // namespace korvalt::win32
