#include "ui/icon.hpp"

#include <QPixmap>

namespace korvalt {

namespace {
#include "ui/icons/exit_door.xpm"
#include "ui/icons/korvalt.xpm"
#include "ui/icons/korvalt16.xpm"
}  // namespace

QImage KorvaltIconImage() { return QImage(korvalt_xpm); }

QImage KorvaltSmallIconImage() { return QImage(korvalt16_xpm); }

QIcon KorvaltIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(KorvaltSmallIconImage()));
  icon.addPixmap(QPixmap::fromImage(KorvaltIconImage()));
  return icon;
}

QImage ExitGlyphImage() { return QImage(door_xpm); }

QIcon ExitGlyph() { return QIcon(QPixmap::fromImage(ExitGlyphImage())); }

}  // namespace korvalt
