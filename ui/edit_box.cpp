#include "ui/edit_box.hpp"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <limits>
#include <string>

#include "core/pasted_text.hpp"
#include "core/utf16.hpp"
#include "ui/qt_utf16.hpp"

namespace korvalt {

namespace {

// The clipboard's text as it was put there. Qt's own UTF-8 decoding drops
// a byte-order mark at the start of the text; the bytes of the UTF-8 form,
// where the owner offers it, keep it. (A text offered only as X11
// UTF8_STRING reaches the program without it: Qt decodes that form itself.)
QString ClipboardText(QClipboard::Mode mode) {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData(mode);
  if (mime == nullptr) return {};
  const QByteArray utf8 = mime->data(QStringLiteral("text/plain;charset=utf-8"));
  if (utf8.isEmpty()) return mime->text();
  return ToQString(Utf16FromUtf8(std::string_view(utf8.constData(), size_t(utf8.size()))));
}

}  // namespace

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

void EditBox::PasteFrom(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const std::u16string clip = ToUtf16(ClipboardText(mode));
  const std::u16string_view kept = PastedLine(clip);
  // Qt pastes nothing for an empty clipboard unless text is selected.
  if (clip.empty() && !hasSelectedText()) return;
  insert(ToQString(kept));
}

void EditBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    event->accept();
    PasteFrom(QClipboard::Clipboard);
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void EditBox::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the X selection, where there is one.
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    event->accept();
    if (!isReadOnly()) {
      deselect();
      PasteFrom(QClipboard::Selection);
    }
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void EditBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (menu == nullptr) return;
  // The menu's own Paste would insert the clipboard's text whole.
  // Qt names it "edit-paste" from 6.5 on; before, only its caption (in the
  // translation in use, before the tab and shortcut) tells it.
  const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
  const QList<QAction*> actions = menu->actions();
  for (QAction* paste : actions) {
    if (paste->objectName() != QLatin1String("edit-paste") &&
        paste->text().section(QLatin1Char('\t'), 0, 0) != caption)
      continue;
    paste->disconnect(this);
    connect(paste, &QAction::triggered, this, [this] { PasteFrom(QClipboard::Clipboard); });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void SetBoxText(QLineEdit* box, const QString& text) {
  box->setText(text);
  box->setCursorPosition(0);
}

}  // namespace korvalt
