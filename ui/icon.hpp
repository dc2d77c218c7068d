// SPDX-License-Identifier: MIT
#pragma once
// The program's own icon: the circuit symbol of an AC generator on a grey
// square, drawn by hand at 32 x 32 (icons/korvalt.xpm) and at 16 x 16 for
// title bars (icons/korvalt16.xpm); and the glyph of the Exit button. The
// XPM files are C arrays, compiled into the program and read by the XPM
// reader built into Qt GUI: no resource file, no QImageReader, so no
// image-format plugin is loaded at start-up.
#include <QIcon>
#include <QImage>

namespace korvalt {

// The 32 x 32 picture.
QImage KorvaltIconImage();
// The 16 x 16 picture of the same symbol.
QImage KorvaltSmallIconImage();

// Both pictures, so that a window manager that wants a small icon takes the
// hand-drawn one instead of shrinking the large one.
QIcon KorvaltIcon();

// The 18 x 18 open-door glyph of the Exit button (icons/exit_door.xpm). Drawn
// by the program rather than taken from the style, whose stock close icon is
// looked up in the desktop's icon theme at start-up.
QImage ExitGlyphImage();
QIcon ExitGlyph();

}  // namespace korvalt
