// SPDX-License-Identifier: MIT
#include "ui/edit_box.hpp"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <string>

#include "core/pasted_text.hpp"
#include "core/utf16.hpp"
#include "ui/qt_utf16.hpp"
#include "ui/x11.hpp"

namespace korvalt {

namespace {

// The text of `mime` as it was put there. Qt's own UTF-8 decoding drops a
// byte-order mark at the start of the text; the bytes of the UTF-8 form,
// where the owner offers it, keep it.
QString MimeText(const QMimeData* mime) {
  if (mime == nullptr) return {};
  const QByteArray utf8 = mime->data(QStringLiteral("text/plain;charset=utf-8"));
  if (utf8.isEmpty()) return mime->text();
  return ToQString(Utf16FromUtf8(std::string_view(utf8.constData(), size_t(utf8.size()))));
}

QString ClipboardText(QClipboard::Mode mode) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* mime = clipboard->mimeData(mode);
  if (mime == nullptr) return {};
  // A text offered only as X11 UTF8_STRING (as xclip offers it) is decoded
  // by Qt itself, without its byte-order mark: its bytes are read here. The
  // program's own clipboard holds the text as it was set.
  const bool own =
      mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
  if (!own && mime->hasText() && !mime->hasFormat(QStringLiteral("text/plain;charset=utf-8"))) {
    if (const std::optional<std::string> utf8 =
            X11SelectionBytes(mode == QClipboard::Selection ? "PRIMARY" : "CLIPBOARD",
                              "UTF8_STRING", std::chrono::seconds(5)))
      return ToQString(Utf16FromUtf8(*utf8));
  }
  return MimeText(mime);
}

// About as much address space as a box needs, per character of its text,
// to hold the text and its undo steps and to lay the text out (measured
// with Qt 6.4: 4,000,000 characters took 88 bytes each at their peak).
constexpr std::size_t kBytesPerShownChar = 96;

// Whether `bytes` can be had at once now: a block so large is mapped and
// unmapped again without being touched.
bool AddressSpaceFor(std::size_t bytes) noexcept {
  void* volatile block = std::malloc(bytes);
  const bool available = block != nullptr;
  std::free(block);
  return available;
}

// Watches Qt's messages while it lives for the one that Qt's text layout
// gives when it cannot allocate its glyphs: the layout then goes on
// unfinished, and a text so laid out is drawn as garbage.
class LayoutFailureWatch {
 public:
  LayoutFailureWatch() : previous_(qInstallMessageHandler(&Handle)) { current_ = this; }
  ~LayoutFailureWatch() {
    current_ = nullptr;
    qInstallMessageHandler(previous_);
  }
  LayoutFailureWatch(const LayoutFailureWatch&) = delete;
  LayoutFailureWatch& operator=(const LayoutFailureWatch&) = delete;

  bool Failed() const noexcept { return failed_; }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    LayoutFailureWatch* watch = current_;
    if (watch == nullptr) return;
    if (message.startsWith(QLatin1String("Unable to allocate space for"))) {
      watch->failed_ = true;  // reported once, as the paste's error
      return;
    }
    if (watch->previous_ != nullptr) watch->previous_(type, context, message);
  }

  static inline LayoutFailureWatch* current_ = nullptr;
  QtMessageHandler previous_;
  bool failed_ = false;
};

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
  InsertWhole(ToQString(kept));
}

void EditBox::InsertWhole(const QString& inserted) {
  const QString before = text();
  const int selection = selectionStart();
  const int selected = selectionLength();
  const int caret = cursorPosition();
  const auto shown = std::size_t(before.size() - selected + inserted.size());
  if (shown > std::numeric_limits<std::size_t>::max() / kBytesPerShownChar ||
      !AddressSpaceFor(shown * kBytesPerShownChar))
    throw std::bad_alloc();
  // Put back as it was: the error is reported while the box is shown, and
  // a half-inserted text would be drawn then and at every later key.
  auto restore = [&] {
    setText(before);
    if (selection >= 0 && selected > 0) {
      if (caret == selection) {
        setSelection(selection + selected, -selected);
      } else {
        setSelection(selection, selected);
      }
    } else {
      setCursorPosition(caret);
    }
  };
  bool laidOut = true;
  try {
    LayoutFailureWatch watch;
    insert(inserted);
    laidOut = !watch.Failed();
  } catch (...) {
    restore();
    throw;
  }
  if (!laidOut) {
    restore();
    throw std::bad_alloc();
  }
}

void EditBox::dropEvent(QDropEvent* event) {
  // A text dragged within the box itself is moved whole; one from outside
  // is kept as a paste keeps it, and dropped as Qt drops a text.
  if (event->source() == this || isReadOnly() || !event->mimeData()->hasText()) {
    QLineEdit::dropEvent(event);
    return;
  }
  QMimeData kept;
  kept.setText(ToQString(PastedLine(ToUtf16(MimeText(event->mimeData())))));
  QDropEvent drop(event->position(), event->possibleActions(), &kept, event->buttons(),
                  event->modifiers());
  drop.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&drop);
  event->setDropAction(drop.dropAction());
  event->setAccepted(drop.isAccepted());
}

void EditBox::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    event->accept();
    PasteFrom(QClipboard::Clipboard);
    return;
  }
  // Qt's X11 keyboard decodes a key's text from UTF-8, and that decoding
  // drops a byte-order mark at its start: the key of U+FEFF (X keysym
  // 0x100feff) comes with no text, and the box would take nothing. It is
  // handed on with its character.
  constexpr quint32 kByteOrderMarkKeysym = 0x100feff;
  if (event->text().isEmpty() && event->nativeVirtualKey() == kByteOrderMarkKeysym) {
    QKeyEvent typed(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                    event->nativeVirtualKey(), event->nativeModifiers(), QString(QChar(0xFEFF)),
                    event->isAutoRepeat(), quint16(event->count()), event->device());
    QLineEdit::keyPressEvent(&typed);
    event->setAccepted(typed.isAccepted());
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
