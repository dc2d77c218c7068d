// SPDX-License-Identifier: MIT
// A program whose second thread throws an exception that nothing catches,
// as Qt's D-Bus thread does when memory runs out at start-up:
// startup_failure_test.sh checks that the report still reaches standard
// error and the program ends with exit code 1.
#include <thread>

#include "app/application.hpp"
#include "core/errors.hpp"

int main() {
  korvalt::PrepareErrorMachinery();
  std::thread([] {
    throw korvalt::EConvertError("'x' is not a valid floating point value");  // the throw
  }).join();
  return 0;
}
