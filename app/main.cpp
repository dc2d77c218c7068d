// SPDX-License-Identifier: MIT
// Korvalt: the output voltage of a low-speed permanent-magnet generator.
#include "app/program.hpp"
#include "ui/N_Generator.hpp"

// The main window, for as long as it exists.
TfGen* fGen = nullptr;

// The command line is not read: only the program's name is passed on.
int main(int argc, char* argv[]) { return korvalt::RunProgram(argc > 0 ? argv[0] : nullptr, fGen); }
