#pragma once
// What a paste puts into one of the window's single-line boxes, the same in
// both editions whatever their toolkit's own edit box would do.
#include <string_view>

namespace korvalt {

// The pasted text up to its first line break (CR or LF) or NUL, which the
// box cannot hold. Every other character is kept as it is, a byte-order
// mark (U+FEFF) too: "5\n6" gives "5", "\n5" gives "", "\uFEFF5" stays.
std::u16string_view PastedLine(std::u16string_view clip) noexcept;

}  // namespace korvalt
