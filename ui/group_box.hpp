// SPDX-License-Identifier: MIT
#pragma once
// The window's group box: an etched frame whose top edge runs through the
// middle of the caption line, broken by the caption, which stands at the
// top left on the window's background.
#include <QGroupBox>
#include <QString>

class QAccessibleInterface;
class QObject;
class QPaintEvent;

namespace korvalt {

class FramedGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit FramedGroupBox(const QString& title, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The row of the frame's top edge: the middle of the caption line.
  int FrameTop() const;
};

// The factory for QAccessible::installFactory: a FramedGroupBox as screen
// readers see it, a named group that labels the controls the user works in
// (its boxes), not the labels beside them, which name each box themselves;
// nothing for other objects.
QAccessibleInterface* GroupBoxAccessibleFactory(const QString& className, QObject* object);

}  // namespace korvalt
