// SPDX-License-Identifier: MIT
#pragma once
// What every window of the process shares and the process installs once,
// before its first window is made: Qt's own texts in Russian
// (ui/qt_texts.hpp) and the program's accessible interfaces
// (ui/accessibility.hpp). The shell calls it when it creates the application
// object (app/application.hpp); tests and tools that make the window without
// the shell call it themselves.
namespace korvalt {

// Installs both; later calls do nothing more. Needs the application object.
void InstallWindowProcessSetup();

}  // namespace korvalt
