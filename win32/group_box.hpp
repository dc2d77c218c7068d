// SPDX-License-Identifier: MIT
#pragma once
// The window's group boxes: BUTTON controls of style BS_GROUPBOX (so they
// keep their text and their place for screen readers), painted by the
// program as the Linux edition paints its own: an etched frame whose top
// edge runs through the middle of the caption line, broken by the caption.
// The system's painting clips the caption to its advance, which cuts the
// strokes that some fonts draw past it (the ":" of both captions at 120 dpi
// under Wine); here the caption's background reaches past its drawn pixels.
#include <windows.h>

namespace korvalt::win32 {

// Paints box from now on; textHeight is the window font's measured text
// height, which the caption's place and background grow with.
void PaintAsGroupBox(HWND box, int textHeight);

}  // namespace korvalt::win32
