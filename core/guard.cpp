// SPDX-License-Identifier: MIT
#include "core/guard.hpp"

#include <cstdio>
#include "core/escaped_error.hpp"

namespace korvalt {

namespace {

void DefaultReporter(std::exception_ptr error) noexcept {
  try {
    const EscapedError shown = ClassifyEscapedError(error, {});
    switch (shown.shown) {
      case ErrorShown::kNothing: break;
      case ErrorShown::kErrorBox:
        std::fprintf(stderr, "%s: %s\n", shown.className.c_str(), shown.text.c_str());
        break;
      case ErrorShown::kApplicationError:
        std::fprintf(stderr, "%s: %s\n", shown.caption.c_str(), shown.className.c_str());
        break;
    }
  } catch (...) {
  }
}

ErrorReporter currentReporter = &DefaultReporter;

}  // namespace

ErrorReporter SetErrorReporter(ErrorReporter reporter) noexcept {
  ErrorReporter previous = currentReporter;
  currentReporter = reporter ? reporter : &DefaultReporter;
  return previous;
}

void ReportEscapedError(std::exception_ptr error) noexcept { currentReporter(error); }

}  // namespace korvalt
