// SPDX-License-Identifier: MIT
#pragma once
// Where a text's drawn pixels reach. Under Wine some fonts draw a text a
// pixel or more past its advance at some sizes (Tahoma at 14 pixels by 3),
// so a control sized or clipped by the advance cuts the last strokes.
#include <windows.h>

#include <string>

namespace korvalt::win32 {

// The size that shows all of text drawn in font from (0, 0): the advance and
// line height, or more where the drawn pixels reach past them. The text is
// drawn once into a bitmap for it.
SIZE TextInkSize(HDC dc, HFONT font, const std::wstring& text);

// The box of the pixels text draws in font from (0, 0), right and bottom
// exclusive; empty for a text that draws nothing.
RECT TextInkBounds(HDC dc, HFONT font, const std::wstring& text);

}  // namespace korvalt::win32
