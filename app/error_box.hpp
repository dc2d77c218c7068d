// SPDX-License-Identifier: MIT
#pragma once
// The program's modal message box: plain text, critical icon, one OK button,
// and Ctrl+C copying the whole box as text. A long text is broken into lines
// that fit the box, and what the user's own text in it leaves open is ended
// right after it, so that it cannot reorder the rest (core/shown_message.hpp); the box's message,
// its copy and the name screen readers read stay the text exactly as given.
#include <QMessageBox>
#include <QString>

#include "core/shown_message.hpp"

class QShowEvent;

namespace korvalt {

class ErrorBox : public QMessageBox {
  Q_OBJECT

 public:
  ErrorBox(const QString& caption, const QString& text, QWidget* parent = nullptr);
  // `user` marks the part of text that the user typed.
  ErrorBox(const QString& caption, const QString& text, UserTextSpan user,
           QWidget* parent = nullptr);

  // The text as given, without anything added for display.
  const QString& Message() const noexcept { return message_; }

  // The box as text, one part to a line between lines of 27 dashes: the
  // caption, the text, then every button's caption (without its '&' mark)
  // followed by three spaces.
  QString CopyText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Sets the shown text: the typed text closed, and wrapped to the widest line the box
  // can hold on its screen.
  void LayOutText();

  QString message_;
  UserTextSpan user_;
};

// Shows an ErrorBox application-modal, so no other window of the program
// takes input while it is up, and returns when it is closed. The window that
// was active before is made active again afterwards.
void ShowErrorBox(const QString& caption, const QString& text, QWidget* parent);
void ShowErrorBox(const QString& caption, const QString& text, UserTextSpan user, QWidget* parent);

}  // namespace korvalt
