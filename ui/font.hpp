// SPDX-License-Identifier: MIT
#pragma once
// The window font: DejaVu Sans, asked for in full so that nothing of the
// user's default font leaks in.
#include <QFont>

class QPaintDevice;

namespace korvalt {

// DejaVu Sans, regular, at pixelSize characters, semi-condensed: the texts of
// the window were laid out for a narrower face than DejaVu Sans and would not
// fit their boxes at its normal width. Where DejaVu Sans Condensed is
// installed it is used; otherwise Qt narrows DejaVu Sans itself.
QFont WindowFont(int pixelSize);

// The height of a text line in font (ascent plus descent, which is also the
// height of the digit "0" as a text): 13 for WindowFont(11).
int TextHeight(const QFont& font, QPaintDevice* device);

}  // namespace korvalt
