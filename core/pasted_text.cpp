// SPDX-License-Identifier: MIT
#include "core/pasted_text.hpp"

namespace korvalt {

// Returns a view into clip's own characters, valid only while they are.
std::u16string_view PastedLine(std::u16string_view clip) noexcept {
  constexpr char16_t kEnds[] = {u'\r', u'\n', u'\0', u'\u2028', u'\u2029'};
  // The explicit size keeps the NUL and the separators after it in the set; without a match, npos
  // keeps the whole text.
  return clip.substr(0, clip.find_first_of(std::u16string_view(kEnds, std::size(kEnds))));
}

}  // namespace korvalt
