// SPDX-License-Identifier: MIT
#include "ui/glyph_button.hpp"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <cmath>

namespace korvalt {

namespace {

// The columns of an image that hold a clearly drawn pixel: [left, right).
// The faint edge of smoothed text does not count, as the eye does not see it
// as part of the stroke.
constexpr int kDrawn = 150;  // the alpha of a clearly drawn pixel: 60 % cover

struct Columns {
  int left = 0;
  int right = 0;
};

Columns DrawnColumns(const QImage& image) {
  Columns c{image.width(), 0};
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x]) < kDrawn) continue;
      if (x < c.left) c.left = x;
      if (x + 1 > c.right) c.right = x + 1;
    }
  }
  if (c.right == 0) c.left = 0;
  return c;
}

int DevicePixels(qreal logical, qreal ratio) {
  return static_cast<int>(std::lround(logical * ratio));
}

}  // namespace

GlyphButton::GlyphButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void GlyphButton::SetGap(int pixels) {
  gap_ = pixels;
  update();
}

void GlyphButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButton, option);

  // Everything is placed in device pixels, so that the glyph is drawn pixel
  // for pixel and the caption exactly as it was measured.
  const qreal ratio = devicePixelRatioF();
  // The icon gives its picture at most at the size it was drawn at; it is
  // scaled from there pixel for pixel, as pixel art.
  const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
  const QList<QSize> sizes = icon().availableSizes(mode);
  const QSize drawn = sizes.isEmpty() ? iconSize() : sizes.front();
  const int side = DevicePixels(iconSize().width(), ratio);
  QPixmap glyph = icon()
                      .pixmap(drawn, 1.0, mode)
                      .scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  glyph.setDevicePixelRatio(ratio);
  const Columns glyphInk =
      DrawnColumns(glyph.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));

  // The caption drawn once alone, margin pixels from its image's left edge.
  const QFontMetrics metrics = fontMetrics();
  const int margin = metrics.height();
  QImage alone(DevicePixels(metrics.horizontalAdvance(caption) + 2 * margin, ratio),
               DevicePixels(metrics.height(), ratio), QImage::Format_ARGB32_Premultiplied);
  alone.setDevicePixelRatio(ratio);
  alone.fill(Qt::transparent);
  {
    QPainter text(&alone);
    text.setFont(font());
    text.setPen(Qt::black);
    text.drawText(QPointF(margin, metrics.ascent()), caption);
  }
  Columns textInk = DrawnColumns(alone);
  const int origin = DevicePixels(margin, ratio);
  textInk.left -= origin;
  textInk.right -= origin;

  const int gap = DevicePixels(gap_, ratio);
  const int glyphWidth = glyphInk.right - glyphInk.left;
  const int group = glyphWidth + gap + (textInk.right - textInk.left);
  const int groupLeft = (DevicePixels(width(), ratio) - group) / 2;
  const int glyphX = groupLeft - glyphInk.left;
  const int textX = groupLeft + glyphWidth + gap - textInk.left;
  const int glyphY = (DevicePixels(height(), ratio) - glyph.height()) / 2;
  const int baseline = DevicePixels((height() - metrics.height()) / 2.0, ratio) +
                       DevicePixels(metrics.ascent(), ratio);

  painter.drawPixmap(QPointF(glyphX / ratio, glyphY / ratio), glyph);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.setFont(font());
  painter.drawText(QPointF(textX / ratio, baseline / ratio), caption);
}

}  // namespace korvalt
