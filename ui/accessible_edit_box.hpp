// SPDX-License-Identifier: MIT
#pragma once
// What screen readers are told about the edit boxes.
//
// The line edit's stock accessible interface in Qt 6.4 answers every
// question for text attributes with an empty run (offset, offset). A screen
// reader that reads a box's text run by run then stops before the last
// character (Orca speaks "0.0003" as "0.000"). This interface reports one
// run over the whole text, since a box draws all of its text alike, and
// otherwise answers as the stock one does.
#include <QAccessibleWidget>
#include <QString>

class QLineEdit;
class QObject;

namespace korvalt {

class AccessibleEditBox final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleEditBox(QLineEdit* box);

  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text t, const QString& text) override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  // The run of equal attributes around `offset`: the whole text. Offsets
  // outside the text give (-1, -1).
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  QLineEdit* Box() const;
  // The text as the box shows it: every box of the program shows its text
  // as it is (none sets an echo mode that masks it).
  QString ShownText() const;
  bool Editable() const;
  // The horizontal position, in box coordinates, of the gap before `offset`.
  int GapX(int offset) const;
};

// The factory for QAccessible::installFactory: an AccessibleEditBox for
// every QLineEdit, nothing for other objects.
QAccessibleInterface* EditBoxAccessibleFactory(const QString& className, QObject* object);

}  // namespace korvalt
