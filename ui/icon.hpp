#pragma once
// The program's own icon: the circuit symbol of an AC generator on a grey
// square, drawn by hand at 32 x 32 (icons/korvalt.xpm) and at 16 x 16 for
// title bars (icons/korvalt16.xpm), compiled in as Qt resources; and the
// glyph of the Exit button.
#include <QIcon>

namespace korvalt {

// The resource path of the 32 x 32 picture.
inline constexpr const char* kKorvaltIconPath = ":/korvalt/icons/korvalt.xpm";
// The resource path of the 16 x 16 picture of the same symbol.
inline constexpr const char* kKorvaltSmallIconPath = ":/korvalt/icons/korvalt16.xpm";

// Both pictures, so that a window manager that wants a small icon takes the
// hand-drawn one instead of shrinking the large one.
QIcon KorvaltIcon();

// The 18 x 18 open-door glyph of the Exit button (icons/exit_door.xpm). Drawn
// by the program rather than taken from the style, whose stock close icon is
// looked up in the desktop's icon theme at start-up.
inline constexpr const char* kExitGlyphPath = ":/korvalt/icons/exit_door.xpm";

QIcon ExitGlyph();

}  // namespace korvalt
