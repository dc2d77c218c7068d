// SPDX-License-Identifier: MIT
#include "core/box_copy_text.hpp"

namespace korvalt {

// Builds the clipboard text by appending each part to one string, closing each with the same
// dashed line.
std::u16string BoxCopyText(std::u16string_view caption, std::u16string_view message,
                           const std::vector<std::u16string>& buttons,
                           std::u16string_view newline) {
  // Holds its own newline, so the copy ends with one; an empty `buttons` leaves a blank line
  // before the last dashes.
  std::u16string line(27, u'-');
  line += newline;
  std::u16string copy = line;
  copy.append(caption).append(newline).append(line);
  copy.append(message).append(newline).append(line);
  for (const std::u16string& button : buttons) copy.append(button).append(u"   ");
  copy.append(newline).append(line);
  return copy;
}

}  // namespace korvalt
