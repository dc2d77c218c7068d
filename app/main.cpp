// Korvalt: the output voltage of a low-speed permanent-magnet generator.
#include "app/program.hpp"
#include "ui/N_Generator.hpp"

// The main window, for as long as it exists.
TfGen* fGen = nullptr;

int main(int argc, char* argv[]) { return korvalt::RunProgram(argc, argv, fGen); }
