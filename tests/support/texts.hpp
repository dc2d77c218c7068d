// SPDX-License-Identifier: MIT
#pragma once
// Building long test texts.
#include <cstddef>
#include <string>
#include <string_view>

namespace korvalt::testing {

// s, times times over.
inline std::string Repeat(std::string_view s, std::size_t times) {
  std::string out;
  out.reserve(s.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += s;
  return out;
}

}  // namespace korvalt::testing
