#pragma once
// The window's group box: an etched frame whose top edge runs through the
// middle of the caption line, broken by the caption, which stands at the
// top left on the window's background.
#include <QGroupBox>
#include <QString>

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

}  // namespace korvalt
