// SPDX-License-Identifier: MIT
#include "core/lower_case.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace korvalt {

namespace {

// `count` code points from `first`, each `step` (1 or 2) after the one
// before, each mapped to itself plus `delta`. Eight bytes a range.
struct LowerRange {
  std::uint32_t first : 21;
  std::uint32_t count : 9;
  std::uint32_t step : 2;
  std::int32_t delta;
};
static_assert(sizeof(LowerRange) == 8);

// In order of `first`; made by scripts/lower_case_table.py.
constexpr LowerRange kLowerRanges[] = {
#include "core/lower_case_table.inc"
};

}  // namespace

char32_t SimpleLowerCase(char32_t codePoint) noexcept {
  // The last range that starts at or before the code point.
  const auto after =
      std::upper_bound(std::begin(kLowerRanges), std::end(kLowerRanges), codePoint,
                       [](char32_t c, const LowerRange& range) { return c < range.first; });
  if (after == std::begin(kLowerRanges)) return codePoint;
  const LowerRange& range = *std::prev(after);
  const char32_t offset = codePoint - range.first;
  if (offset >= char32_t{range.count} * range.step || offset % range.step != 0) return codePoint;
  return static_cast<char32_t>(static_cast<std::int32_t>(codePoint) + range.delta);
}

}  // namespace korvalt
