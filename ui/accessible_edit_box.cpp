// SPDX-License-Identifier: MIT
#include "ui/accessible_edit_box.hpp"

#include <algorithm>

#include <QFontMetrics>
#include <QLineEdit>
#include <QRect>
#include <QVariant>

namespace korvalt {

// Answers assistive technologies for a QLineEdit by reading and changing the live widget, with no
// copy of the text or caret kept here. interface_cast hands out the text and editable-text sides
// of this same object, and reading and editing calls arrive through them. Ranges run from a start
// offset up to, but not including, an end offset. Screen geometry is worked out from the caret by
// GapX, and changes to the text check Editable first.
AccessibleEditBox::AccessibleEditBox(QLineEdit* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {
  addControllingSignal(QStringLiteral("textChanged(const QString&)"));
  addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit* AccessibleEditBox::Box() const { return static_cast<QLineEdit*>(widget()); }

bool AccessibleEditBox::Editable() const { return !Box()->isReadOnly(); }

QString AccessibleEditBox::ShownText() const { return Box()->text(); }

QString AccessibleEditBox::text(QAccessible::Text t) const {
  QString s;
  if (t == QAccessible::Value) s = ShownText();
  // An empty box also falls through to the base class; the placeholder serves only when the base
  // has no description either.
  if (s.isEmpty()) s = QAccessibleWidget::text(t);
  if (s.isEmpty() && t == QAccessible::Description) s = Box()->placeholderText();
  return s;
}

void AccessibleEditBox::setText(QAccessible::Text t, const QString& text) {
  if (t != QAccessible::Value) {
    QAccessibleWidget::setText(t, text);
    return;
  }
  // QLineEdit::setText ignores the read-only flag, so the flag has to be checked here.
  if (Editable()) Box()->setText(text);
}

QAccessible::State AccessibleEditBox::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  if (Editable()) {
    s.editable = true;
  } else {
    s.readOnly = true;
  }
  s.selectableText = true;
  return s;
}

void* AccessibleEditBox::interface_cast(QAccessible::InterfaceType t) {
  // The cast to the exact base matters: the caller gets a void pointer, and each base class sits
  // at its own address inside the object.
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (t == QAccessible::EditableTextInterface)
    return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

void AccessibleEditBox::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || !Box()->hasSelectedText()) return;
  *startOffset = Box()->selectionStart();
  *endOffset = Box()->selectionEnd();
}

int AccessibleEditBox::selectionCount() const { return Box()->hasSelectedText() ? 1 : 0; }

void AccessibleEditBox::addSelection(int startOffset, int endOffset) {
  // A line edit holds a single selection, so adding one replaces whatever was selected.
  setSelection(0, startOffset, endOffset);
}

void AccessibleEditBox::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) Box()->deselect();
}

void AccessibleEditBox::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  // QLineEdit takes a start and a length: offsets 2 and 5 become start 2, length 3. An end before
  // the start gives a negative length, which selects backwards.
  Box()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleEditBox::cursorPosition() const { return Box()->cursorPosition(); }

void AccessibleEditBox::setCursorPosition(int position) { Box()->setCursorPosition(position); }

QString AccessibleEditBox::text(int startOffset, int endOffset) const {
  if (startOffset > endOffset) return {};
  return ShownText().mid(startOffset, endOffset - startOffset);
}

QString AccessibleEditBox::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
  // Offset -2 stands for the caret and is turned into a real offset before the base class looks
  // for the text boundaries.
  if (offset == -2) offset = cursorPosition();
  return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString AccessibleEditBox::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
  if (offset == -2) offset = cursorPosition();
  return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString AccessibleEditBox::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
  if (offset == -2) offset = cursorPosition();
  return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int AccessibleEditBox::characterCount() const { return static_cast<int>(ShownText().size()); }

int AccessibleEditBox::GapX(int offset) const {
  // The caret's rectangle gives where the shown part of the text sits after
  // any sideways scrolling; the gaps in a line of text move with it.
  const QFontMetrics metrics(Box()->font());
  const QString shown = Box()->displayText();
  const int caret = Box()->cursorPosition();
  const QRect caretRect = Box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const int caretX = caretRect.center().x();
  // With the caret at offset 3 drawn at x 40 and characters 7 pixels wide, the gap before offset 5
  // is at 40 + 35 - 21 = 54.
  return caretX + metrics.horizontalAdvance(shown.left(offset)) -
         metrics.horizontalAdvance(shown.left(caret));
}

QRect AccessibleEditBox::characterRect(int offset) const {
  const int count = characterCount();
  // The offset just past the last character has no rectangle, which also keeps offset + 1 below
  // within the text.
  if (offset < 0 || offset >= count) return {};
  const int left = GapX(offset);
  const int right = GapX(offset + 1);
  const QRect caret = Box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  // At least one pixel wide, so that a character with no advance of its own still has a rectangle
  // that is not empty.
  const QRect local(left, caret.top(), std::max(1, right - left), caret.height());
  return QRect(Box()->mapToGlobal(local.topLeft()), local.size());
}

int AccessibleEditBox::offsetAtPoint(const QPoint& point) const {
  const int x = Box()->mapFromGlobal(point).x();
  const int count = characterCount();
  for (int i = 0; i < count; ++i) {
    // The first character whose right gap lies beyond x is the hit. With gaps at 4, 11 and 18, x
    // 12 gives 1, while x 2 lies left of the text and gives -1. The height of the point is not
    // looked at.
    if (x < GapX(i + 1)) return x < GapX(i) ? -1 : i;
  }
  return -1;
}

void AccessibleEditBox::scrollToSubstring(int startIndex, int endIndex) {
  // The end is visited first so that the start, visited last, is in view even when the range is
  // wider than the box. The caret stays at startIndex.
  Box()->setCursorPosition(endIndex);
  Box()->setCursorPosition(startIndex);
}

QString AccessibleEditBox::attributes(int offset, int* startOffset, int* endOffset) const {
  const int count = characterCount();
  if (offset == -1) offset = count;
  if (offset == -2) offset = cursorPosition();
  // An offset equal to count is accepted, so a caret after the last character, or in an empty box,
  // still gets a run.
  if (offset < 0 || offset > count) {
    *startOffset = *endOffset = -1;
    return {};
  }
  *startOffset = 0;
  *endOffset = count;
  return {};
}

void AccessibleEditBox::deleteText(int startOffset, int endOffset) {
  // The edit is made on a copy and written back with setText, which also drops the undo history
  // and the selection. Deleting 2 to 5 from "0.0003" leaves "0.3".
  if (Editable() && startOffset <= endOffset)
    Box()->setText(Box()->text().remove(startOffset, endOffset - startOffset));
}

void AccessibleEditBox::insertText(int offset, const QString& text) {
  if (Editable()) Box()->setText(Box()->text().insert(offset, text));
}

void AccessibleEditBox::replaceText(int startOffset, int endOffset, const QString& text) {
  // Equal offsets replace nothing and so insert the text at startOffset.
  if (Editable() && startOffset <= endOffset)
    Box()->setText(Box()->text().replace(startOffset, endOffset - startOffset, text));
}

QAccessibleInterface* EditBoxAccessibleFactory(const QString& className, QObject* object) {
  // Qt asks with the object's own class name first and then those of its base classes, so a
  // subclass of QLineEdit gets here under this name.
  if (className != QLatin1String("QLineEdit")) return nullptr;
  auto* box = qobject_cast<QLineEdit*>(object);
  return box ? new AccessibleEditBox(box) : nullptr;
}

}  // namespace korvalt
