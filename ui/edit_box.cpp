#include "ui/edit_box.hpp"

#include <QFocusEvent>
#include <limits>

namespace korvalt {

EditBox::EditBox(const QString& text, QWidget* parent) : QLineEdit(parent) {
  // Qt's own default cuts every text at 32767 characters without a word.
  setMaxLength(std::numeric_limits<int>::max());
  SetBoxText(this, text);
  // A new text has no selection to bring back.
  connect(this, &QLineEdit::textChanged, this, [this] { savedLength_ = 0; });
}

void EditBox::focusOutEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  const int start = selectionStart();
  const int length = selectionLength();
  const bool caretAtStart = start >= 0 && cursorPosition() == start;
  // Qt drops the selection itself when the focus moves inside the window;
  // handed the window-change reason it keeps it, and it is hidden below.
  QFocusEvent keep(event->type(),
                   reason == Qt::PopupFocusReason ? reason : Qt::ActiveWindowFocusReason);
  QLineEdit::focusOutEvent(&keep);
  // A context menu of the box itself leaves the selection on show, as it is
  // what the menu's commands work on.
  if (reason == Qt::PopupFocusReason || start < 0 || length <= 0) {
    savedLength_ = 0;
    return;
  }
  const int caret = cursorPosition();
  deselect();
  setCursorPosition(caret);
  savedStart_ = start;
  savedLength_ = length;
  savedCaretAtStart_ = caretAtStart;
}

void EditBox::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  const int start = savedStart_;
  const int length = savedLength_;
  savedLength_ = 0;
  QLineEdit::focusInEvent(event);  // Tab and Shift+Tab select the whole text
  // Entered from the keyboard the whole text is selected; a click places
  // the caret. Any other return (the window active again, a closed box)
  // brings the selection back as it was.
  const bool entered = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                       reason == Qt::ShortcutFocusReason || reason == Qt::MouseFocusReason;
  if (entered || length <= 0 || start + length > text().size()) return;
  if (savedCaretAtStart_) {
    setSelection(start + length, -length);
  } else {
    setSelection(start, length);
  }
}

void SetBoxText(QLineEdit* box, const QString& text) {
  box->setText(text);
  box->setCursorPosition(0);
}

}  // namespace korvalt
