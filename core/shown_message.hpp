// SPDX-License-Identifier: MIT
#pragma once
// How an error box shows its message, the same in every edition: broken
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

// Ends, right after the user's text, each embedding, override and isolate
// that the text leaves open (PDF or PDI, innermost first), so that whatever
// it holds it cannot reorder the rest of the message. Every character of the
// message is kept; only invisible controls are added, balanced within each
// paragraph. The text is not put in an isolate of its own (FSI ... PDI),
// nor an embedding: Wine's text layout draws those controls as gaps, and the
// text around the user's, a quote on either side followed by words of
// Latin letters, is not moved by the user's letters. An empty span leaves
// the message as it is.
std::u16string CloseUserText(std::u16string_view message, UserTextSpan user);

// The message as a box shows it, in `lines` (see WrapLines) joined by "\n".
// In each line whose part of the user's text holds a character that can
// reorder text (a letter of a right-to-left script or a directional
// formatting character), that part is closed as above, and every paragraph
// that holds some of it is begun with a left-to-right mark (U+200E), so that
// it reads left to right even when its first letter is a right-to-left one.
// Any other line is shown as it is.
std::u16string ShownMessage(std::u16string_view message, UserTextSpan user,
                            const std::vector<TextLine>& lines);

// The same, broken into lines no wider than `width` by `measure`.
std::u16string ShownMessage(std::u16string_view message, UserTextSpan user,
                            const TextWidth& measure, int width);

// The same for a box that breaks long lines itself (the web page's): each
// line break of the message ends a line, and nothing else does.
std::u16string ShownMessage(std::u16string_view message, UserTextSpan user);

}  // namespace korvalt
