// SPDX-License-Identifier: MIT
// The program's message box as the system lays it out: its text control as
// tall as the wrapped text draws, with no empty band above the buttons.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "win32/message_box.hpp"

namespace korvalt::win32 {
namespace {

constexpr const wchar_t* kCaption = L"message box test";

struct Measured {
  bool seen = false;
  int textHeight = 0;   // the text control's
  int drawnHeight = 0;  // its text's, wrapped at its width in its font
  int gap = 0;          // from the text's or the icon's bottom to the OK button's top
  int lineHeight = 0;
};
Measured measured;

RECT RectIn(HWND box, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Runs in the box's modal loop: measures the box that is up, then closes it.
void CALLBACK MeasureAndClose(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = FindWindowW(L"#32770", kCaption);
  if (box == nullptr) return;
  KillTimer(nullptr, timer);
  HWND text = nullptr, icon = nullptr, ok = GetDlgItem(box, IDOK);
  for (HWND c = GetWindow(box, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    wchar_t cls[16] = {};
    GetClassNameW(c, cls, 16);
    if (lstrcmpiW(cls, L"Static") != 0) continue;
    if ((GetWindowLongPtrW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      icon = c;
    } else {
      text = c;
    }
  }
  if (text != nullptr && ok != nullptr) {
    const RECT t = RectIn(box, text);
    std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(text)) + 1, L'\0');
    shown.resize(static_cast<std::size_t>(
        GetWindowTextW(text, shown.data(), static_cast<int>(shown.size()))));
    HDC dc = GetDC(text);
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
    RECT drawn{0, 0, t.right - t.left, 0};
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &drawn,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(text, dc);
    const int bottom = std::max<int>(t.bottom, icon != nullptr ? RectIn(box, icon).bottom : 0);
    measured = {true, static_cast<int>(t.bottom - t.top), static_cast<int>(drawn.bottom),
                static_cast<int>(RectIn(box, ok).top) - bottom, static_cast<int>(metrics.tmHeight)};
  }
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// One line, a few, and a message of 1,100 characters (15 lines under Wine,
// where the system's own box made its text control 29 lines tall).
TEST(MessageBoxLayout, TextControlIsAsTallAsItsTextAndTheButtonsFollow) {
  const std::wstring messages[] = {
      L"Floating point overflow.",
      L"'" + std::wstring(300, L'7') + L"' is not a valid floating point value.",
      L"'" + std::wstring(1100, L'7') + L"x' is not a valid floating point value.",
  };
  for (const std::wstring& message : messages) {
    // A quit message left by a window that an earlier test closed would end
    // the box's modal loop at once.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    measured = {};
    SetTimer(nullptr, 0, 50, &MeasureAndClose);
    ShowMessageBox(nullptr, message, {}, kCaption, MB_OK | MB_ICONERROR);
    ASSERT_TRUE(measured.seen) << message.size();
    EXPECT_EQ(measured.textHeight, measured.drawnHeight) << message.size();
    // The usual margin between the text and the buttons, never a band of
    // empty lines.
    EXPECT_LE(measured.gap, 2 * measured.lineHeight) << message.size();
  }
}

}  // namespace
}  // namespace korvalt::win32
