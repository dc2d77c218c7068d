// SPDX-License-Identifier: MIT
#pragma once
// What a paste or a drop puts into one of the window's single-line boxes,
// the same in every edition whatever its toolkit's own edit box would do.
#include <string_view>

namespace korvalt {

// The pasted text up to its first line break or NUL, which a single-line
// box cannot hold: CR, LF, and also the line and paragraph separators
// U+2028 and U+2029, which a box would otherwise keep and its error message
// then show on two lines. Every other character is kept as it is, a
// byte-order mark (U+FEFF) too: "5\n6" gives "5", "\n5" gives "", "\uFEFF5"
// stays.
std::u16string_view PastedLine(std::u16string_view clip) noexcept;

}  // namespace korvalt
