/*
 * Hands an escaped exception to one process-wide reporter, a message box until SetErrorReporter
 * installs another.
 */
#include "ui/guard.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "core/errors.hpp"

namespace korvalt {

namespace {

void DefaultReporter(std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    return;
  } catch (const std::exception& e) {
    // The function is noexcept, so an exception from the box itself would end the program if it
    // got out.
    try {
      QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                      QString::fromUtf8(e.what()) + QLatin1Char('.'), QMessageBox::Ok);
      box.setTextFormat(Qt::PlainText);
      box.exec();
    } catch (...) {
    }
  } catch (...) {
  }
}

ErrorReporter currentReporter = &DefaultReporter;

}  // namespace

ErrorReporter SetErrorReporter(ErrorReporter reporter) noexcept {
  ErrorReporter previous = currentReporter;
  // Null brings the default back, so the pointer can be called unchecked.
  currentReporter = reporter ? reporter : &DefaultReporter;
  return previous;
}

void ReportEscapedError(std::exception_ptr error) noexcept { currentReporter(error); }

}  // namespace korvalt
