// SPDX-License-Identifier: MIT
#pragma once
// Where a text's drawn pixels reach. Under Wine some fonts draw a text a
// pixel or more past its advance at some sizes (Tahoma at 14 pixels by 3),
// so a control sized or clipped by the advance cuts the last strokes.
#include <windows.h>

#include <string>

namespace korvalt::win32 {

// Measures texts by drawing them into a bitmap of its own, which it keeps
// (with its memory device context) from one text to the next: the window
// measures all its labels with one.
class TextInkMeter {
 public:
  // Bitmaps compatible with dc.
  explicit TextInkMeter(HDC dc) : dc_(dc) {}
  ~TextInkMeter();
  TextInkMeter(const TextInkMeter&) = delete;
  TextInkMeter& operator=(const TextInkMeter&) = delete;

  // The size that shows all of text drawn in font from (0, 0): the advance
  // and line height, or more where the drawn pixels reach past them.
  SIZE Size(HFONT font, const std::wstring& text);
  // The box of the pixels text draws in font from (0, 0), right and bottom
  // exclusive; empty for a text that draws nothing.
  RECT Bounds(HFONT font, const std::wstring& text);

 private:
  SIZE Advance(HFONT font, const std::wstring& text);
  RECT BoundsWithAdvance(HFONT font, const std::wstring& text, SIZE advance);
  bool Reserve(int width, int height);

  HDC dc_;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
  void* bits_ = nullptr;
  int width_ = 0, height_ = 0;  // the bitmap's
};

// One text, measured with a meter of its own.
SIZE TextInkSize(HDC dc, HFONT font, const std::wstring& text);
RECT TextInkBounds(HDC dc, HFONT font, const std::wstring& text);

}  // namespace korvalt::win32
