// SPDX-License-Identifier: MIT
#include "ui/font.hpp"

#include <QFontMetrics>
#include <QString>

namespace korvalt {

// Builds a font from fixed attributes and a given pixel size, and measures a font's line height as
// the given device renders it.
QFont WindowFont(int pixelSize) {
  QFont font;
  font.setFamily(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  // A size in pixels, unlike one in points, does not change with the screen's DPI.
  font.setPixelSize(pixelSize);
  font.setWeight(QFont::Normal);
  font.setStyle(QFont::StyleNormal);
  font.setStretch(QFont::SemiCondensed);
  font.setUnderline(false);
  font.setOverline(false);
  font.setStrikeOut(false);
  font.setCapitalization(QFont::MixedCase);
  // 100 percent leaves the font's own letter spacing unchanged.
  font.setLetterSpacing(QFont::PercentageSpacing, 100);
  font.setWordSpacing(0);
  font.setFixedPitch(false);
  font.setKerning(true);
  return font;
}

int TextHeight(const QFont& font, QPaintDevice* device) {
  return QFontMetrics(font, device).boundingRect(QStringLiteral("0")).height();
}

}  // namespace korvalt
