// SPDX-License-Identifier: MIT
#pragma once
// The program's own accessible interfaces: the main window's
// (ui/accessible_window.hpp) and the edit boxes' (ui/accessible_edit_box.hpp).

namespace korvalt {

// Installs their factories, once per process. Call it before the window and
// its boxes are first asked for, so that each gets its own interface.
void InstallAccessibleInterfaces();

}  // namespace korvalt
