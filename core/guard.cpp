/*
 * Keeps the one process-wide reporter that escaped exceptions go to; until a shell installs its
 * own, they are printed to standard error.
 */
#include "core/guard.hpp"

#include <cstdio>
#include <string>

#include "core/errors.hpp"

namespace korvalt {

namespace {

void DefaultReporter(std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    // Building the text can itself throw, which would terminate the process if it left this
    // noexcept function.
    try {
      std::fprintf(stderr, "%s: %s\n", e.ClassName(), ErrorReportText(e.Message()).c_str());
    } catch (...) {
    }
  } catch (...) {
    std::fputs("An error that is not one of the program's escaped a handler.\n", stderr);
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
