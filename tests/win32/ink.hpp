// SPDX-License-Identifier: MIT
#pragma once
// What a control draws, read back from its own painting: the tests that no
// text is cut at any density compare the ink a control shows at its own
// width with the ink it shows when it is given room.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace korvalt::win32 {

// A control's client area as it paints it (WM_PRINTCLIENT) on the window
// face: top-down rows of 0x00RRGGBB pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
Picture PictureOf(HWND control);

// A pixel of text or of a glyph's outline: darker than any face or frame.
bool IsDark(std::uint32_t pixel);

// The dark pixels (text, not the grey and white of frames and faces) that
// the control paints in its client area at its present size.
int InkPixels(HWND control);

// The dark pixels the control paints when it is made wider and taller by
// room pixels, keeping its left and top edges; its size is put back after.
int InkPixelsWithRoom(HWND control, int room);

// The dark pixels of text drawn whole, unclipped, in font, in the window's
// text colour on its face.
int TextInkPixels(HFONT font, const std::wstring& text);

}  // namespace korvalt::win32
