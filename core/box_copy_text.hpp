// SPDX-License-Identifier: MIT
#pragma once
// What Ctrl+C in an error box puts on the clipboard, in both editions.
#include <string>
#include <string_view>
#include <vector>

namespace korvalt {

// The box as text, one part to a line between lines of 27 dashes: the
// caption, the message exactly as given (not as the box lays it out), then
// every button's caption followed by three spaces. Lines end in `newline`.
std::u16string BoxCopyText(std::u16string_view caption, std::u16string_view message,
                           const std::vector<std::u16string>& buttons, std::u16string_view newline);

}  // namespace korvalt
