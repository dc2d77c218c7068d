// SPDX-License-Identifier: MIT
#include "app/error_box.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "ui/x11.hpp"
#include "core/box_copy_text.hpp"
#include "core/guard.hpp"
#include "ui/qt_utf16.hpp"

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

// The widest a box grows before its text is wrapped, as Qt's own message
// box has it: half the screen, at most 500 pixels.
int BoxWidthLimit(const QWidget& box) {
  const QScreen* screen = box.screen();
  const int available = screen ? screen->availableGeometry().width() : 1000;
  return std::min(available / 2, 500);
}

// The message as the box shows it, in lines no wider than `width` pixels
// in `font`.
QString Shown(const QString& message, UserTextSpan user, const QFont& font, int width) {
  const QFontMetrics metrics(font);
  const TextWidth measure = [&metrics](std::u16string_view piece) {
    return metrics.horizontalAdvance(ToQString(piece));
  };
  return ToQString(ShownMessage(ToUtf16(message), user, measure, width));
}

}  // namespace

ErrorBox::ErrorBox(const QString& caption, const QString& text, QWidget* parent)
    : ErrorBox(caption, text, UserTextSpan{}, parent) {}

ErrorBox::ErrorBox(const QString& caption, const QString& text, UserTextSpan user, QWidget* parent)
    : QMessageBox(parent), message_(text), user_(user) {
  setIcon(QMessageBox::Critical);
  // A screen reader reads the icon as what it stands for.
  if (auto* icon = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
    icon->setAccessibleName(QStringLiteral("Error"));
  setWindowTitle(caption);
  setTextFormat(Qt::PlainText);  // "<b>x</b>" is shown as it stands
  setText(Shown(message_, user_, font(), std::numeric_limits<int>::max()));
  setStandardButtons(QMessageBox::Ok);
  setDefaultButton(QMessageBox::Ok);
  setWindowModality(Qt::ApplicationModal);
}

void ErrorBox::LayOutText() {
  auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr || layout() == nullptr) return;
  // Screen readers read the message itself, without the controls added
  // for display.
  label->setAccessibleName(message_);
  // Unwrapped, the label is as wide as its widest line; what the box adds
  // around it is the rest of the box's width.
  label->setWordWrap(false);
  label->setText(Shown(message_, user_, label->font(), std::numeric_limits<int>::max()));
  layout()->activate();
  const int around = layout()->totalMinimumSize().width() - label->minimumSizeHint().width();
  const int limit = BoxWidthLimit(*this);
  if (around + label->minimumSizeHint().width() <= limit) return;
  // Qt's box would switch to word wrap here and cut a word longer than a
  // line; lines that fit already leave it nothing to wrap.
  label->setText(Shown(message_, user_, label->font(), std::max(limit - around, 1)));
}

void ErrorBox::showEvent(QShowEvent* event) {
  LayOutText();
  // Qt would show the application's name for an empty caption.
  if (windowTitle().isEmpty()) ClearNativeCaption(this);
  QMessageBox::showEvent(event);
}

QString ErrorBox::CopyText() const {
  std::vector<std::u16string> captions;
  const QList<QAbstractButton*> all = buttons();
  for (const QAbstractButton* b : all) captions.push_back(ToUtf16(ShownCaption(b->text())));
  return ToQString(BoxCopyText(ToUtf16(windowTitle()), ToUtf16(message_), captions, u"\n"));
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
  ShowErrorBox(caption, text, UserTextSpan{}, parent);
}

void ShowErrorBox(const QString& caption, const QString& text, UserTextSpan user, QWidget* parent) {
  const QPointer<QWidget> active = QApplication::activeWindow();
  {
    ErrorBox box(caption, text, user, parent);
    box.exec();
  }
  // Not every platform gives the focus back by itself (offscreen does not).
  if (active) active->activateWindow();
}

}  // namespace korvalt
