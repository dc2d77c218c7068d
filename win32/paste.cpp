// SPDX-License-Identifier: MIT
#include "win32/paste.hpp"

#include <string>
#include <string_view>

#include "core/guard.hpp"
#include "core/pasted_text.hpp"
#include "win32/text.hpp"
#include "win32/win32_error.hpp"

namespace korvalt::win32 {

namespace {

// The EDIT class's own window procedure, which every box shares and hands
// all other messages on to. A window procedure of the program's own, set
// once per box, costs nothing per message, where the common controls'
// subclass chain looks its list up in a window property (a round trip to
// the window server under Wine) for every message the box gets.
WNDPROC editProc = nullptr;

// The clipboard's Unicode text, or nothing when it holds none.
bool ClipboardText(HWND owner, std::wstring& text) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return false;
  bool got = false;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      // The block may be larger than its text: the text ends at its NUL.
      const std::size_t size = GlobalSize(data) / sizeof(wchar_t);
      // Copied while the block is locked and the clipboard open, since the clipboard keeps
      // ownership of the block. Units after the NUL come along and are left for PastedLine to cut.
      text.assign(units, size);
      GlobalUnlock(data);
      got = true;
    }
  }
  CloseClipboard();
  return got;
}

void Paste(HWND edit) {
  // EM_REPLACESEL changes a read-only box as well, so the style has to be tested here.
  if (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) return;
  std::wstring clip;
  if (!ClipboardText(edit, clip)) return;
  const std::wstring kept = FromUtf16(PastedLine(ToUtf16(clip)));
  // TRUE lets the user undo the paste.
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept.c_str()));
}

LRESULT CALLBACK PasteProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PASTE) {
    korvalt::RunGuarded([edit] { Paste(edit); });
    return 0;
  }
  return CallWindowProcW(editProc, edit, message, wParam, lParam);
}

}  // namespace

void UsePasteRule(HWND edit) {
  const auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_WNDPROC));
  if (own == &PasteProc) return;
  if (own == nullptr) ThrowLastError("GetWindowLongPtrW(GWLP_WNDPROC)");
  // Every box is an EDIT of the same class, so they all hand on to the one
  // procedure; a box that has another one is not a box this works for.
  if (editProc != nullptr && own != editProc)
    throw EWin32Error("UsePasteRule: the box has a window procedure of its own");
  editProc = own;
  SetLastError(0);
  if (SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PasteProc)) == 0 &&
      GetLastError() != 0)
    ThrowLastError("SetWindowLongPtrW(GWLP_WNDPROC)");
}

}  // namespace korvalt::win32
