#include "ui/group_box.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace korvalt {

namespace {

// The caption starts this far from the frame's left edge, on a background
// that reaches kCaptionPad pixels beyond the text on either side.
constexpr int kCaptionLeft = 8;
constexpr int kCaptionPad = 2;

}  // namespace

FramedGroupBox::FramedGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

int FramedGroupBox::FrameTop() const { return fontMetrics().height() / 2; }

void FramedGroupBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics = fontMetrics();
  const int top = FrameTop();

  // Etched: a shadow line with a light line inside it at the top and left,
  // the other way round at the bottom and right.
  qDrawShadeRect(&painter, 0, top, width(), height() - top, palette(), true, 1, 0);

  const QString caption = title();
  if (caption.isEmpty()) return;
  const int textWidth = metrics.horizontalAdvance(caption);
  const QRect textRect(kCaptionLeft, 0, textWidth, metrics.height());
  painter.fillRect(textRect.adjusted(-kCaptionPad, 0, kCaptionPad, 0), palette().window());
  style()->drawItemText(&painter, textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        palette(), isEnabled(), caption, QPalette::WindowText);
}

}  // namespace korvalt
