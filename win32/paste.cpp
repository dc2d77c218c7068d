// SPDX-License-Identifier: MIT
#include "win32/paste.hpp"

#include <commctrl.h>

#include <string>
#include <string_view>

#include "core/guard.hpp"
#include "core/pasted_text.hpp"
#include "win32/text.hpp"
#include "win32/win32_error.hpp"

namespace korvalt::win32 {

namespace {

constexpr UINT_PTR kPasteSubclass = 1;

// The clipboard's Unicode text, or nothing when it holds none.
bool ClipboardText(HWND owner, std::wstring& text) {
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return false;
  bool got = false;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      // The block may be larger than its text: the text ends at its NUL.
      const std::size_t size = GlobalSize(data) / sizeof(wchar_t);
      text.assign(units, size);
      GlobalUnlock(data);
      got = true;
    }
  }
  CloseClipboard();
  return got;
}

void Paste(HWND edit) {
  if (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) return;
  std::wstring clip;
  if (!ClipboardText(edit, clip)) return;
  const std::wstring kept = FromUtf16(PastedLine(ToUtf16(clip)));
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept.c_str()));
}

LRESULT CALLBACK PasteProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
  if (message == WM_PASTE) {
    korvalt::RunGuarded([edit] { Paste(edit); });
    return 0;
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(edit, &PasteProc, kPasteSubclass);
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void UsePasteRule(HWND edit) {
  if (!SetWindowSubclass(edit, &PasteProc, kPasteSubclass, 0)) ThrowLastError("SetWindowSubclass");
}

}  // namespace korvalt::win32
