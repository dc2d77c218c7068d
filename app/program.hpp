// SPDX-License-Identifier: MIT
#pragma once
// The whole life of the program, from the first step to the exit code.
#include <exception>
#include <memory>

#include "app/application.hpp"
#include "app/fatal_report.hpp"
#include "core/fpu.hpp"
#include "core/number_settings.hpp"
#include "core/throw_address.hpp"

namespace korvalt {

// Starts the program with Form as its main window (TfGen; tests pass a form
// of their own), runs it until the main window closes and returns the exit
// code: 0 after a normal end, 1 after an error that reached this guard (it
// is shown with ShowFatalErrorReport first). `programName` is argv[0]; the
// program takes no arguments, so there is nothing else to pass.
template <class Form>
int RunProgram(const char* programName, Form*& mainForm) noexcept {
  // Declared outside the guard, so that the fatal report of a failed start
  // still has the application object to show its box with.
  std::unique_ptr<KorvaltApplication> app;
  try {
    ResetFpuMode();
    PrepareErrorMachinery();
    LoadNumberSettings();  // before Qt touches the C locale
    app = CreateApplication(programName);
    CreateMainForm(mainForm);
    RunMessageLoop();
    mainForm = nullptr;
    app.reset();  // the forms first, then the application
    return 0;
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    ShowFatalErrorReport(error, ThrowAddressOf(error));
    mainForm = nullptr;
    return 1;
  }
}

}  // namespace korvalt
