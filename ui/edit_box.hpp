#pragma once
// The window's single-line edit box: no length limit of its own, a text set
// by the program shown from its first character, and the selection hidden
// while the box does not have the focus.
#include <QLineEdit>
#include <QString>

class QFocusEvent;

namespace korvalt {

class EditBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit EditBox(const QString& text, QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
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
