#include "app/error_box.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPointer>

#include "ui/guard.hpp"

namespace korvalt {

namespace {

// A button caption as shown: "&&" is a literal "&", a single "&" only marks
// the accelerator.
QString ShownCaption(const QString& caption) {
  QString shown;
  shown.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
        shown += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    shown += caption[i];
  }
  return shown;
}

}  // namespace

ErrorBox::ErrorBox(const QString& caption, const QString& text, QWidget* parent)
    : QMessageBox(parent) {
  setIcon(QMessageBox::Critical);
  setWindowTitle(caption);
  setTextFormat(Qt::PlainText);  // "<b>x</b>" is shown as it stands
  setText(text);
  setStandardButtons(QMessageBox::Ok);
  setDefaultButton(QMessageBox::Ok);
  setWindowModality(Qt::ApplicationModal);
}

QString ErrorBox::CopyText() const {
  const QString line = QStringLiteral("---------------------------\n");
  QString copy = line + windowTitle() + QLatin1Char('\n') + line + text() + QLatin1Char('\n') + line;
  const QList<QAbstractButton*> all = buttons();
  for (const QAbstractButton* b : all) copy += ShownCaption(b->text()) + QStringLiteral("   ");
  copy += QLatin1Char('\n') + line;
  return copy;
}

void ErrorBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    event->accept();
    RunGuarded([this] { QGuiApplication::clipboard()->setText(CopyText()); });
    return;
  }
  QMessageBox::keyPressEvent(event);
}

void ShowErrorBox(const QString& caption, const QString& text, QWidget* parent) {
  const QPointer<QWidget> active = QApplication::activeWindow();
  {
    ErrorBox box(caption, text, parent);
    box.exec();
  }
  // Not every platform gives the focus back by itself (offscreen does not).
  if (active) active->activateWindow();
}

}  // namespace korvalt
