#include "ui/group_box.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

#include "ui/layout.hpp"

namespace korvalt {

namespace {

int Scaled(int pixels, int textHeight) {
  return MulDivRound(pixels, textHeight, kDesignTextHeight);
}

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
  const int lineHeight = metrics.height();
  const int pad = Scaled(kDesignGroupCaptionPad, lineHeight);
  const QRect textRect(Scaled(kDesignGroupCaptionLeft, lineHeight), 0,
                       metrics.horizontalAdvance(caption), lineHeight);
  painter.fillRect(textRect.adjusted(-pad, 0, pad, 0), palette().window());
  style()->drawItemText(&painter, textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        palette(), isEnabled(), caption, QPalette::WindowText);
}

}  // namespace korvalt
