// SPDX-License-Identifier: MIT
#pragma once
// Where the main window opens: centred on the primary screen by its outer
// size.
#include <windows.h>

namespace korvalt::win32 {

// Left = (screen width - width) div 2, top likewise, on the primary screen;
// never negative.
POINT CentredPosition(int width, int height);

}  // namespace korvalt::win32
