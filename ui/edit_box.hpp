// SPDX-License-Identifier: MIT
#pragma once
// The window's single-line edit box: no length limit of its own, a text set
// by the program shown from its first character, the selection hidden
// while the box does not have the focus, and every paste (keys, context
// menu, middle button) and every drop of a text from outside the box by the
// rule of core/pasted_text.hpp. A typed byte-order mark is kept.
#include <QClipboard>
#include <QLineEdit>
#include <QString>

class QContextMenuEvent;
class QDropEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

namespace korvalt {

class EditBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit EditBox(const QString& text, QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Replaces the selection with what a paste of the clipboard's `mode`
  // keeps; a read-only box takes nothing.
  void PasteFrom(QClipboard::Mode mode);
  // Inserts `inserted` in place of the selection, as a paste does. When
  // memory runs short, for the text or for laying it out, the box is left
  // as it was and std::bad_alloc is thrown.
  void InsertWhole(const QString& inserted);

  // The selection as it was when the box lost the focus; length 0 when
  // there was none or the text has changed since.
  int savedStart_ = 0;
  int savedLength_ = 0;
  bool savedCaretAtStart_ = false;
};

// Replaces the whole text of box the way the program writes a box: the
// caret goes to the start, nothing is selected, and the text is shown from
// its first character however long it is.
void SetBoxText(QLineEdit* box, const QString& text);

}  // namespace korvalt
