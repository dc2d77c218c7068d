// SPDX-License-Identifier: MIT
#include "win32/dialog_keys.hpp"

namespace korvalt::win32 {

bool IsInertKey(HWND window, const MSG& msg) noexcept {
  if (msg.hwnd != window && !IsChild(window, msg.hwnd)) return false;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) return shift || ctrl;
  if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_RETURN) return true;  // Alt+Enter
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) return ctrl;
  return false;
}

Control DefaultButton() {
  for (const ControlRow& row : DesignLayout().controls) {
    if (row.defaultButton) return row.id;
  }
  return TabOrder().front();
}

void FocusFromKeyboard(HWND control) {
  if (control == nullptr) return;
  SetFocus(control);
  if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    SendMessageW(control, EM_SETSEL, 0, -1);
}

}  // namespace korvalt::win32
