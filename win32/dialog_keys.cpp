// SPDX-License-Identifier: MIT
#include "win32/dialog_keys.hpp"

namespace korvalt::win32 {

bool IsInertKey(HWND window, const MSG& msg) noexcept {
  // Every message of the loop passes here: only Enter and Tab go on to the
  // window and the keys' state, each of which asks the window system (a
  // round trip to the window server under Wine).
  const bool key = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  if (!key || (msg.wParam != VK_RETURN && msg.wParam != VK_TAB)) return false;
  if (msg.hwnd != window && !IsChild(window, msg.hwnd)) return false;
  if (msg.message == WM_SYSKEYDOWN) return msg.wParam == VK_RETURN;  // Alt+Enter
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (msg.wParam == VK_RETURN) return ctrl || GetKeyState(VK_SHIFT) < 0;
  return ctrl;  // Tab
}

Control DefaultButton() {
  for (const ControlRow& row : DesignLayout().controls) {
    if (row.defaultButton) return row.id;
  }
  // Used only if no row is marked as default.
  return TabOrder().front();
}

void FocusFromKeyboard(HWND control) {
  if (control == nullptr) return;
  SetFocus(control);
  // Edit boxes report DLGC_HASSETSEL and buttons do not; 0 to -1 selects everything.
  if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    SendMessageW(control, EM_SETSEL, 0, -1);
}

}  // namespace korvalt::win32
