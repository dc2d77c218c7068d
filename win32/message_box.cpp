// SPDX-License-Identifier: MIT
#include "win32/message_box.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/box_copy_text.hpp"
#include "win32/text.hpp"

namespace korvalt::win32 {

namespace {

// The screen's device context with the message box's font, the system's
// message font, selected (the system's font when it cannot be had).
struct MessageFontDc {
  MessageFontDc() : dc(GetDC(nullptr)) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (dc != nullptr &&
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
      font = CreateFontIndirectW(&metrics.lfMessageFont);
    if (font != nullptr) old = SelectObject(dc, font);
  }
  ~MessageFontDc() {
    // The font must be out of the device context before it is deleted, so the old one goes back
    // first.
    if (old != nullptr) SelectObject(dc, old);
    if (font != nullptr) DeleteObject(font);
    if (dc != nullptr) ReleaseDC(nullptr, dc);
  }
  MessageFontDc(const MessageFontDc&) = delete;
  MessageFontDc& operator=(const MessageFontDc&) = delete;

  HDC dc;
  HFONT font = nullptr;
  HGDIOBJ old = nullptr;
};

// What the box that is up copies on Ctrl+C: its caption, the message as
// given, and its buttons.
struct CopySource {
  // Views into the caller's strings, valid because MessageBoxW returns before ShowMessageBox does.
  std::wstring_view message;
  std::wstring_view caption;
};
thread_local const CopySource* copySource = nullptr;
thread_local HHOOK copyHook = nullptr;

std::wstring WindowText(HWND window) {
  // The extra unit is room for the NUL that GetWindowTextW writes; its result, which leaves the
  // NUL out, then trims the string.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void CopyBox(HWND box, const CopySource& source) {
  std::vector<std::u16string> buttons;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t cls[16] = {};
    GetClassNameW(child, cls, 16);
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    const LONG_PTR kind = style & BS_TYPEMASK;
    // The box's icon and text are child windows too, so the class, visibility and button kind are
    // all checked.
    if (lstrcmpiW(cls, L"Button") == 0 && (style & WS_VISIBLE) &&
        (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON))
      buttons.push_back(ToUtf16(WindowText(child)));
  }
  // Built before the clipboard is opened: an allocation that throws here leaves the clipboard
  // neither open nor emptied.
  const std::wstring copy =
      FromUtf16(BoxCopyText(ToUtf16(source.caption), ToUtf16(source.message), buttons, u"\r\n"));
  if (!OpenClipboard(box)) return;
  EmptyClipboard();
  const std::size_t bytes = (copy.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* units = GlobalLock(block)) {
      std::copy_n(copy.c_str(), copy.size() + 1, static_cast<wchar_t*>(units));
      GlobalUnlock(block);
      // Once this succeeds the system owns the block, so it is freed here just when the call
      // fails.
      if (SetClipboardData(CF_UNICODETEXT, block) == nullptr) GlobalFree(block);
    } else {
      GlobalFree(block);
    }
  }
  CloseClipboard();
}

bool IsCopyKey(const MSG& msg) {
  // GetKeyState returns a negative value for a key that is down, so zero or more means Ctrl is up.
  if (msg.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0) return false;
  return msg.wParam == 'C' || msg.wParam == VK_INSERT;
}

// Sees the box's messages before the dialog manager does: Ctrl+C and
// Ctrl+Insert copy the box here instead of the text it shows.
LRESULT CALLBACK CopyFilter(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_DIALOGBOX && copySource != nullptr) {
    const MSG& msg = *reinterpret_cast<const MSG*>(lParam);
    if (IsCopyKey(msg)) {
      try {
        CopyBox(GetAncestor(msg.hwnd, GA_ROOT), *copySource);
      } catch (...) {
        // Nothing copied; the box stays up.
      }
      // Nonzero marks the message as dealt with, so the system's own copy does not replace this
      // one.
      return 1;
    }
  }
  return CallNextHookEx(copyHook, code, wParam, lParam);
}

// The box's text control and its icon, the STATIC children with and
// without SS_ICON.
struct BoxParts {
  HWND text = nullptr;
  HWND icon = nullptr;
};

BoxParts PartsOf(HWND box) {
  BoxParts parts;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t cls[16] = {};
    GetClassNameW(child, cls, 16);
    if (lstrcmpiW(cls, L"Static") != 0) continue;
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    if ((style & SS_TYPEMASK) == SS_ICON) {
      parts.icon = child;
    } else if (parts.text == nullptr) {
      parts.text = child;
    }
  }
  return parts;
}

RECT ChildRect(HWND box, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

void FitTextControl(HWND box) {
  const BoxParts parts = PartsOf(box);
  if (parts.text == nullptr) return;
  const RECT text = ChildRect(box, parts.text);
  const std::wstring shown = WindowText(parts.text);
  HDC dc = GetDC(parts.text);
  if (dc == nullptr) return;
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(parts.text, WM_GETFONT, 0, 0)));
  RECT drawn{0, 0, text.right - text.left, 0};
  DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &drawn,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(parts.text, dc);
  const int height = drawn.bottom - drawn.top;
  if (height <= 0 || height >= text.bottom - text.top) return;
  // An icon centred beside the text (as Wine places it) stays centred
  // beside the text's new height.
  RECT icon{0, 0, 0, 0};
  if (parts.icon != nullptr) icon = ChildRect(box, parts.icon);
  const int oldBottom = std::max<int>(text.bottom, icon.bottom);
  if (parts.icon != nullptr && std::abs((icon.top + icon.bottom) - (text.top + text.bottom)) <= 1) {
    const int top = std::max<int>(text.top, text.top + (height - (icon.bottom - icon.top)) / 2);
    icon.bottom += top - icon.top;
    icon.top = top;
    SetWindowPos(parts.icon, nullptr, icon.left, icon.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetWindowPos(parts.text, nullptr, 0, 0, text.right - text.left, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The text and the icon end where the buttons' band begins; what lies
  // below them moves up by what the text gives back.
  const int newBottom = std::max<int>(text.top + height, icon.bottom);
  const int up = oldBottom - newBottom;
  if (up <= 0) return;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const RECT r = ChildRect(box, child);
    if (child != parts.text && child != parts.icon && r.top >= oldBottom)
      SetWindowPos(child, nullptr, r.left, r.top - up, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Shorter by as much, and still centred where it was.
  RECT outer{};
  GetWindowRect(box, &outer);
  SetWindowPos(box, nullptr, outer.left, outer.top + up / 2, outer.right - outer.left,
               outer.bottom - outer.top - up, SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

thread_local HHOOK fitHook = nullptr;

// Sees the box's WM_INITDIALOG once the system has laid the box out.
LRESULT CALLBACK FitFilter(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto& sent = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (sent.message == WM_INITDIALOG) {
      try {
        FitTextControl(sent.hwnd);
      } catch (...) {
        // The box stays as the system made it.
      }
    }
  }
  return CallNextHookEx(fitHook, code, wParam, lParam);
}

}  // namespace

int MessageLineWidth(HWND owner) {
  HMONITOR monitor = MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  const int work = GetMonitorInfoW(monitor, &info) ? info.rcWork.right - info.rcWork.left
                                                   : GetSystemMetrics(SM_CXSCREEN);
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  // With a 1920 pixel work area at 96 dpi this is min(960, 500) = 500; a 32 pixel icon makes
  // `around` 80 and the result 420.
  const int box = std::min(work / 2, MulDiv(500, dpi, 96));
  // The icon, the margins on either side of it and of the text, the frame.
  const int around = GetSystemMetrics(SM_CXICON) + MulDiv(48, dpi, 96);
  return std::max(box - around, 1);
}

std::wstring ShownMessageText(std::wstring_view message, UserTextSpan user, int width) {
  const MessageFontDc measuring;
  // As the box draws its text: tabs expanded, "&" as it stands.
  const TextWidth measure = [dc = measuring.dc](std::u16string_view piece) {
    if (dc == nullptr || piece.empty()) return 0;
    const std::wstring w = FromUtf16(piece);
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
    return static_cast<int>(r.right - r.left);
  };
  return FromUtf16(ShownMessage(ToUtf16(message), user, measure, width));
}

int ShowMessageBox(HWND owner, std::wstring_view message, UserTextSpan user,
                   std::wstring_view caption, UINT flags) {
  const std::wstring shown = ShownMessageText(message, user, MessageLineWidth(owner));
  const std::wstring title(caption);
  const CopySource source{message, caption};
  const CopySource* outerSource = copySource;
  HHOOK outerHook = copyHook;
  copySource = &source;
  copyHook = SetWindowsHookExW(WH_MSGFILTER, &CopyFilter, nullptr, GetCurrentThreadId());
  HHOOK outerFit = fitHook;
  fitHook = SetWindowsHookExW(WH_CALLWNDPROCRET, &FitFilter, nullptr, GetCurrentThreadId());
  const int result = MessageBoxW(owner, shown.c_str(), title.c_str(), flags);
  if (fitHook != nullptr) UnhookWindowsHookEx(fitHook);
  fitHook = outerFit;
  if (copyHook != nullptr) UnhookWindowsHookEx(copyHook);
  copyHook = outerHook;
  copySource = outerSource;
  return result;
}

}  // namespace korvalt::win32
