// SPDX-License-Identifier: MIT
#include "core/guard.hpp"

#include <cstdio>
#include <string>

#include "core/escaped_error.hpp"

namespace korvalt {

namespace {

// "first: second" and a line break on the standard error stream (without
// printf, which the web page's core would otherwise carry for this alone).
void WriteLine(const std::string& first, const std::string& second) {
  std::fputs(first.c_str(), stderr);
  std::fputs(": ", stderr);
  std::fputs(second.c_str(), stderr);
  std::fputc('\n', stderr);
}

void DefaultReporter(std::exception_ptr error) noexcept {
  try {
    const EscapedError shown = ClassifyEscapedError(error, {});
    switch (shown.shown) {
      case ErrorShown::kNothing: break;
      case ErrorShown::kErrorBox: WriteLine(shown.className, shown.text); break;
      case ErrorShown::kApplicationError: WriteLine(shown.caption, shown.className); break;
    }
  } catch (...) {
  }
}

// Never null, so ReportEscapedError calls it unchecked.
ErrorReporter currentReporter = &DefaultReporter;

}  // namespace

ErrorReporter SetErrorReporter(ErrorReporter reporter) noexcept {
  ErrorReporter previous = currentReporter;
  currentReporter = reporter ? reporter : &DefaultReporter;
  return previous;
}

void ReportEscapedError(std::exception_ptr error) noexcept { currentReporter(error); }

}  // namespace korvalt
