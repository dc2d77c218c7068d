// SPDX-License-Identifier: MIT
#pragma once
// The text margins of an EDIT box, the same on Windows and under Wine.
#include <windows.h>

namespace korvalt::win32 {

// What a box's class puts between its margins and its text, as measured on
// a box: Windows nothing, Wine one pixel on each side of a box with a client
// edge.
struct EditInset {
  bool known = false;
  int left = 0, right = 0;
};

// Puts an edit box's text left pixels inside its client area and lets it
// run up to right pixels before the client area's right edge. Windows
// places the text at the margins themselves, Wine one pixel further in: the
// format rectangle that results tells which, and the margins are set again
// less the inset. The boxes of one window share their class and style: the
// inset measured on the first box is taken off the next ones' margins at
// once, which spares each a second setting (and a second repaint), unless
// the box's format rectangle then shows another inset.
void SetTextMargins(HWND box, int left, int right, EditInset& inset);

}  // namespace korvalt::win32
