#include "app/error_report.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include "app/application.hpp"
#include "app/error_box.hpp"
#include "app/fatal_report.hpp"
#include "core/errors.hpp"
#include "core/resources.hpp"
#include "core/throw_address.hpp"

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

// Where the typed text stands in a conversion error's message: after the
// template's part before "%s", up to its part after it (or to the end, when
// the message was cut short).
UserTextSpan ConversionArgument(const QString& message) {
  const QString templ = QString::fromUtf8(LoadResourceString(kSConvertErrorTemplate));
  const qsizetype at = templ.indexOf(QLatin1String("%s"));
  if (at < 0) return {};
  const QString before = templ.left(at);
  const QString after = templ.mid(at + 2);
  if (!message.startsWith(before)) return {};
  const qsizetype end = message.size() >= before.size() + after.size() && message.endsWith(after)
                            ? message.size() - after.size()
                            : message.size();
  return {before.size(), end - before.size()};
}

}  // namespace

void ShowErrorReport(std::exception_ptr error) noexcept {
  try {
    ReleaseMouse();
    try {
      std::rethrow_exception(error);
    } catch (const EAbort&) {
      return;
    } catch (const EConvertError& e) {
      const QString message = QString::fromStdString(e.Message());
      ShowErrorBox(ApplicationTitle(), QString::fromStdString(ErrorReportText(e.Message())),
                   ConversionArgument(message), QApplication::activeWindow());
    } catch (const Exception& e) {
      ShowErrorBox(ApplicationTitle(), QString::fromStdString(ErrorReportText(e.Message())),
                   QApplication::activeWindow());
    } catch (...) {
      ShowFatalErrorReport(error, ThrowAddressOf(error));
    }
  } catch (...) {
    // Nothing is left to report with; the program goes on.
  }
}

}  // namespace korvalt
