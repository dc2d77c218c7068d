#pragma once
// How an error box shows its message, the same in both editions: broken
// into the lines the box can hold, with the user's own text in it unable
// to reorder the rest. Only invisible controls and line breaks are added;
// what the box copies and reports stays the message as it is.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/wrap_text.hpp"

namespace korvalt {

// The part of a message that is the user's own text, [start, start + length).
struct UserTextSpan {
  std::size_t start = 0;
  std::size_t length = 0;
};

// Where the typed text stands in a conversion error's message: after the
// template's part before "%s", up to its part after it (or to the end, when
// the message was cut short). Empty for any other message.
UserTextSpan ConversionArgument(std::u16string_view message);

// Puts the user's text inside Unicode directional isolates (FSI ... PDI), so
// that whatever it holds (right-to-left overrides, embeddings, isolates of
// its own left open or closed too often) it cannot reorder the rest of the
// message, and the rest cannot reorder it. Every character of the message is
// kept; only invisible controls are added, balanced within each paragraph.
// An empty span leaves the message as it is.
std::u16string IsolateUserText(std::u16string_view message, UserTextSpan user);

// The message as a box shows it, in `lines` (see WrapLines) joined by "\n".
// When the user's text holds a character that can reorder text (a letter
// of a right-to-left script or a directional formatting character), its
// part in each line is isolated as above, and every paragraph that holds
// some of it is begun with a left-to-right mark (U+200E), so that it reads
// left to right even when its first letter, inside the isolate, is a
// right-to-left one. Any other text, and a line without the user's text,
// is shown as it is.
std::u16string ShownMessage(std::u16string_view message, UserTextSpan user,
                            const std::vector<TextLine>& lines);

// The same, broken into lines no wider than `width` by `measure`.
std::u16string ShownMessage(std::u16string_view message, UserTextSpan user,
                            const TextWidth& measure, int width);

}  // namespace korvalt
