// SPDX-License-Identifier: MIT
// Korvalt for Windows: the output voltage of a low-speed permanent-magnet
// generator.
#include <windows.h>

#include <memory>

#include "win32/main_window.hpp"
#include "win32/shell.hpp"
#include "win32/system_dlls.hpp"

// The main window, for as long as it exists.
std::unique_ptr<TfGen> fGen;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  // Every DLL loaded from here on, with the DLLs it imports, comes from
  // System32 only, never from the program's own folder, where anyone who
  // can write there could plant one. USER32, GDI32 and COMCTL32 are
  // delay-loaded (win32/CMakeLists.txt), so they load after this line.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  korvalt::win32::LoadDelayLoadedSystemDlls();
  return korvalt::win32::RunProgram(instance, showCommand, fGen);
}
