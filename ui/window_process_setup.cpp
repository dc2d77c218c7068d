// SPDX-License-Identifier: MIT
#include "ui/window_process_setup.hpp"

#include "ui/accessibility.hpp"
#include "ui/qt_texts.hpp"

namespace korvalt {

void InstallWindowProcessSetup() {
  // The edit boxes' context menu and Qt's other texts in the windows.
  InstallRussianQtTexts();
  // Before any window and its boxes are first asked for, so that each gets
  // the program's own accessible interface.
  InstallAccessibleInterfaces();
}

}  // namespace korvalt
