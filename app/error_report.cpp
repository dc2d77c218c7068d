// SPDX-License-Identifier: MIT
#include "app/error_report.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include "app/code_offset.hpp"
#include "app/error_box.hpp"
#include "app/fatal_report.hpp"
#include "app/title.hpp"
#include "core/escaped_error.hpp"
#include "core/throw_address.hpp"
#include "core/utf16.hpp"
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

// The core's UTF-8 as UTF-16 by the core's own rule, so that the spans it
// gives in units fall on the same characters.
QString FromCore(const std::string& text) { return ToQString(Utf16FromUtf8(text)); }

}  // namespace

void ShowErrorReport(std::exception_ptr error) noexcept {
  try {
    ReleaseMouse();
    const EscapedError shown = ClassifyEscapedError(
        error,
        {ApplicationTitle(), FileNameOf(OwnExecutablePath()), CodeOffsetOf(ThrowAddressOf(error))});
    switch (shown.shown) {
      case ErrorShown::kNothing: break;
      case ErrorShown::kErrorBox:
        ShowErrorBox(FromCore(shown.caption), FromCore(shown.text), shown.userUnits,
                     QApplication::activeWindow());
        break;
      case ErrorShown::kApplicationError: ShowFatalReport(shown.text); break;
    }
  } catch (...) {
    // Nothing is left to report with; the program goes on.
  }
}

}  // namespace korvalt
