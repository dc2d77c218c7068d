// SPDX-License-Identifier: MIT
#pragma once
// Breaking a message into lines that fit a box, for any toolkit: the
// caller says how wide a piece of text is in the box's font.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvalt {

// The width in pixels of a piece of text drawn as one line.
using TextWidth = std::function<int(std::u16string_view)>;

// One line of a text: text.substr(start, length).
struct TextLine {
  std::size_t start = 0;
  std::size_t length = 0;
};

// The lines of text, none wider than `width` pixels by `measure`: each
// line break ("\n") of the text ends a line; a line that is too wide is
// broken at its last blank that leaves a line that fits, else (a word
// longer than a line) after the most characters that fit, at least one. A
// break never splits a surrogate pair and never comes before a combining
// mark. The blanks at a break belong to neither line.
std::vector<TextLine> WrapLines(std::u16string_view text, const TextWidth& measure, int width);

// The lines of WrapLines joined by "\n".
std::u16string WrapToWidth(std::u16string_view text, const TextWidth& measure, int width);

}  // namespace korvalt
