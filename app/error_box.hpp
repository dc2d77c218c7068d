#pragma once
// The program's modal message box: plain text, critical icon, one OK button,
// and Ctrl+C copying the whole box as text.
#include <QMessageBox>
#include <QString>

namespace korvalt {

class ErrorBox : public QMessageBox {
  Q_OBJECT

 public:
  ErrorBox(const QString& caption, const QString& text, QWidget* parent = nullptr);

  // The box as text, one part to a line between lines of 27 dashes: the
  // caption, the text, then every button's caption (without its '&' mark)
  // followed by three spaces.
  QString CopyText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Shows an ErrorBox application-modal, so no other window of the program
// takes input while it is up, and returns when it is closed. The window that
// was active before is made active again afterwards.
void ShowErrorBox(const QString& caption, const QString& text, QWidget* parent);

}  // namespace korvalt
