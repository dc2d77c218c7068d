// SPDX-License-Identifier: MIT
#pragma once
// The window's EDIT boxes paste by the program's own rule
// (core/pasted_text.hpp), not by the system's: the text up to its first line
// break or NUL, a byte-order mark kept. Windows and Wine differ there (Wine
// keeps a lone CR), and both editions must put the same text in a box.
#include <windows.h>

namespace korvalt::win32 {

// Makes the EDIT box `edit` paste by that rule (WM_PASTE, which Ctrl+V,
// Shift+Insert and the context menu's Paste all send). Throws EWin32Error
// when the system refuses.
void UsePasteRule(HWND edit);

}  // namespace korvalt::win32
