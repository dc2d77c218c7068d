// Korvalt for Windows: the output voltage of a low-speed permanent-magnet
// generator.
#include <windows.h>

#include <memory>

#include "win32/main_window.hpp"
#include "win32/shell.hpp"

// The main window, for as long as it exists.
std::unique_ptr<TfGen> fGen;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  return korvalt::win32::RunProgram(instance, showCommand, fGen);
}
