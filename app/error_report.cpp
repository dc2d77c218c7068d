/*
 * Shows an exception to the user in a form chosen by its type. The mouse is released first, then
 * the error is rethrown so that the catch clauses can sort it: silent, message box or fatal
 * report. Whatever fails on the way is swallowed, as the function is noexcept.
 */
#include "app/error_report.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include "app/error_box.hpp"
#include "app/fatal_report.hpp"
#include "app/title.hpp"
#include "core/errors.hpp"
#include "core/throw_address.hpp"
#include "ui/qt_utf16.hpp"

namespace korvalt {

namespace {

void ReleaseMouse() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget* window : windows) {
    const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
      if (b->isDown()) b->setDown(false);  // its release will not click it
    }
  }
}

}  // namespace

void ShowErrorReport(std::exception_ptr error) noexcept {
  try {
    ReleaseMouse();
    try {
      std::rethrow_exception(error);
    } catch (const EAbort&) {
      // An EAbort ends the operation without any box.
      return;
    } catch (const EConvertError& e) {
      const QString message = QString::fromStdString(e.Message());
      // The span is measured on the bare message but marks part of the report text, so that text
      // must begin with the message unchanged.
      ShowErrorBox(QString::fromStdString(ApplicationTitle()),
                   QString::fromStdString(ErrorReportText(e.Message())),
                   ConversionArgument(ToUtf16(message)), QApplication::activeWindow());
    } catch (const Exception& e) {
      ShowErrorBox(QString::fromStdString(ApplicationTitle()),
                   QString::fromStdString(ErrorReportText(e.Message())),
                   QApplication::activeWindow());
    } catch (...) {
      ShowFatalErrorReport(error, ThrowAddressOf(error));
    }
  } catch (...) {
    // Nothing is left to report with; the program goes on.
  }
}

}  // namespace korvalt
