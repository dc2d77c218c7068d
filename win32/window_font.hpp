// SPDX-License-Identifier: MIT
#pragma once
// The main window's fonts and their measuring on the screen, before the
// window exists: the face, the fonts at a pixel size, the text height the
// layout scales by.
#include <windows.h>

namespace korvalt::win32 {

// The normal-weight Cyrillic form of face, `pixels` high without the
// internal leading. Throws EWin32Error when the system refuses.
HFONT MakeFont(const wchar_t* face, int pixels);

// "MS Sans Serif" where its Cyrillic form is installed; otherwise the
// system's dialog face ("MS Shell Dlg").
const wchar_t* WindowFace(HDC dc);

// The height of the digit "0" in font, on dc.
int TextHeight(HDC dc, HFONT font);

// The screen's device context, for measuring before any window exists.
// Throws EWin32Error when the system refuses.
class ScreenDc {
 public:
  ScreenDc();
  ~ScreenDc();
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC Dc() const noexcept { return dc_; }

 private:
  HDC dc_;
};

}  // namespace korvalt::win32
