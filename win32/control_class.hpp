// SPDX-License-Identifier: MIT
#pragma once
// What only the Windows edition adds to the shared layout table
// (ui/layout.hpp): the system window class and the styles that make each
// kind of control, and the style of the main window itself.
#include <windows.h>

#include "ui/layout.hpp"

namespace korvalt::win32 {

// A fixed border with a caption, the system menu and the minimise box: no
// maximise box and no sizing frame. No WS_CLIPCHILDREN: the group boxes
// paint only their frame and caption, and the window's own background has
// to show through inside them.
inline constexpr DWORD kMainWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

struct ControlClass {
  const wchar_t* name;  // the system class: STATIC, EDIT or BUTTON
  DWORD style;          // WS_CHILD | WS_VISIBLE and the kind's own styles
  DWORD exStyle;
};

// The class and styles of a row's control: labels are STATIC (the headings
// centred), edit boxes and push buttons are tab stops that each start a
// group, and the table's default button is BS_DEFPUSHBUTTON.
ControlClass ClassOf(const ControlRow& row);

}  // namespace korvalt::win32
