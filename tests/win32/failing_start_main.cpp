// SPDX-License-Identifier: MIT
// The program with a main window whose creation fails: the error reaches the
// outermost guard, which shows the "Application Error" box and ends the
// process with exit code 1.
#include <windows.h>

#include <memory>

#include "core/errors.hpp"
#include "win32/main_window.hpp"
#include "win32/shell.hpp"

namespace {

std::unique_ptr<TfGen> FailingMainForm(HINSTANCE) {
  throw korvalt::EConvertError("'main window' is not a valid floating point value");
}

}  // namespace

std::unique_ptr<TfGen> fGen;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  return korvalt::win32::RunProgram(instance, showCommand, fGen, &FailingMainForm);
}
