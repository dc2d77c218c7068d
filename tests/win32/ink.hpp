#pragma once
// What a control draws, read back from its own painting: the tests that no
// text is cut at any density compare the ink a control shows at its own
// width with the ink it shows when it is given room.
#include <windows.h>

#include <string>

namespace korvalt::win32 {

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
