#include "ui/icon.hpp"

#include <QPixmap>
#include <QString>

namespace korvalt {

QIcon KorvaltIcon() { return QIcon(QPixmap(QString::fromLatin1(kKorvaltIconPath))); }

QIcon ExitGlyph() { return QIcon(QPixmap(QString::fromLatin1(kExitGlyphPath))); }

}  // namespace korvalt
