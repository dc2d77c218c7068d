// SPDX-License-Identifier: MIT
#include "win32/window_font.hpp"

#include <cwchar>

#include "ui/layout.hpp"
#include "win32/win32_error.hpp"

namespace korvalt::win32 {

namespace {
constexpr const wchar_t* kFontFace = L"MS Sans Serif";
constexpr const wchar_t* kFallbackFace = L"MS Shell Dlg";
}  // namespace

HFONT MakeFont(const wchar_t* face, int pixels) {
  LOGFONTW lf{};
  lf.lfHeight = -pixels;  // character height, without the internal leading
  lf.lfWeight = FW_NORMAL;
  // The window's texts are Russian: ask for the Cyrillic form of the face.
  lf.lfCharSet = RUSSIAN_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
  wcscpy_s(lf.lfFaceName, face);
  HFONT font = CreateFontIndirectW(&lf);
  if (font == nullptr) ThrowLastError("CreateFontIndirectW");
  return font;
}

// Without the Cyrillic form of "MS Sans Serif" the font mapper would pick
// any face with Cyrillic, and the system's dialog face (the logical
// "MS Shell Dlg") is the nearer one in width.
const wchar_t* WindowFace(HDC dc) {
  HFONT font = MakeFont(kFontFace, kDesignFontPixels);
  HGDIOBJ old = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, old);
  DeleteObject(font);
  return lstrcmpiW(face, kFontFace) == 0 ? kFontFace : kFallbackFace;
}

int TextHeight(HDC dc, HFONT font) {
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, L"0", 1, &size);
  SelectObject(dc, old);
  return size.cy;
}

ScreenDc::ScreenDc() : dc_(GetDC(nullptr)) {
  if (dc_ == nullptr) ThrowLastError("GetDC");
}

ScreenDc::~ScreenDc() { ReleaseDC(nullptr, dc_); }

}  // namespace korvalt::win32
