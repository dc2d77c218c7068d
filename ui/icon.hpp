#pragma once
// The program's own icon: the circuit symbol of an AC generator on a grey
// square (icons/korvalt.xpm, compiled in as a Qt resource), and the
// glyph of the Exit button.
#include <QIcon>

namespace korvalt {

// The resource path of the 32 x 32 picture.
inline constexpr const char* kKorvaltIconPath = ":/korvalt/icons/korvalt.xpm";

QIcon KorvaltIcon();

// The 18 x 18 open-door glyph of the Exit button (icons/exit_door.xpm). Drawn
// by the program rather than taken from the style, whose stock close icon is
// looked up in the desktop's icon theme at start-up.
inline constexpr const char* kExitGlyphPath = ":/korvalt/icons/exit_door.xpm";

QIcon ExitGlyph();

}  // namespace korvalt
