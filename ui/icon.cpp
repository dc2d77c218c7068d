// SPDX-License-Identifier: MIT
#include "ui/icon.hpp"

#include <QPixmap>

#include "ui/pixel_art.hpp"

namespace korvalt {

// Builds images by passing the rows from PixelArtRows to QImage's XPM constructor, and icons from
// those images through QPixmap, which needs the GUI application object to exist first.
QImage KorvaltIconImage() { return QImage(PixelArtRows(PixelArt::Icon)); }

QImage KorvaltSmallIconImage() { return QImage(PixelArtRows(PixelArt::SmallIcon)); }

QIcon KorvaltIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(KorvaltSmallIconImage()));
  icon.addPixmap(QPixmap::fromImage(KorvaltIconImage()));
  return icon;
}

QImage ExitGlyphImage() { return QImage(PixelArtRows(PixelArt::ExitDoor)); }

QIcon ExitGlyph() { return QIcon(QPixmap::fromImage(ExitGlyphImage())); }

}  // namespace korvalt
