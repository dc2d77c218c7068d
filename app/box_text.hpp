#pragma once
// How a message is laid out for display in a message box. The box shows
// this text; what it copies and reports stays the message as it is.
#include <QString>
#include <QStringView>

class QFont;

namespace korvalt {

// The part of a message that is the user's own text, [start, start + length).
struct UserTextSpan {
  qsizetype start = 0;
  qsizetype length = 0;
};

// Puts the user's text inside Unicode directional isolates (FSI ... PDI), so
// that whatever it holds (right-to-left overrides, embeddings, isolates of
// its own left open or closed too often) it cannot reorder the rest of the
// message, and the rest cannot reorder it. Every character of the message is
// kept; only invisible controls are added, balanced within each paragraph.
// An empty span leaves the message as it is.
QString IsolateUserText(const QString& message, UserTextSpan user);

// Breaks text into lines no wider than `width` pixels in `font`: at spaces
// where it can, and between two characters inside a word that is longer
// than a line. The lines are joined by "\n"; the space at a break is
// dropped, and line breaks of the text itself are kept.
QString WrapToWidth(const QString& text, const QFont& font, int width);

}  // namespace korvalt
