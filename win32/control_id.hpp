// SPDX-License-Identifier: MIT
#pragma once
// The child-window identifiers of the main window's controls: one for each
// control of the layout table, clear of IDOK and IDCANCEL, which the dialog
// manager sends for Enter without a default button and for Escape.
#include "ui/layout.hpp"

namespace korvalt::win32 {

int IdOf(Control c);

// The control with identifier id, or false for an identifier that is none
// of them (IDOK, IDCANCEL).
bool ControlOfId(int id, Control& c);

}  // namespace korvalt::win32
