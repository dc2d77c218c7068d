#include "ui/icon.hpp"

#include <QPixmap>
#include <QString>

namespace korvalt {

QIcon KorvaltIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap(QString::fromLatin1(kKorvaltSmallIconPath)));
  icon.addPixmap(QPixmap(QString::fromLatin1(kKorvaltIconPath)));
  return icon;
}

QIcon ExitGlyph() { return QIcon(QPixmap(QString::fromLatin1(kExitGlyphPath))); }

}  // namespace korvalt
