// SPDX-License-Identifier: MIT
#pragma once
// Where in the program's code an address lies, for the fatal report.
#include <cstdint>
#include <optional>

namespace korvalt::win32 {

// The address counted from the start of the program's code (BaseOfCode of
// its image: add the image base and BaseOfCode from `objdump -p` to get the
// address addr2line takes). Nothing when null or outside the code.
std::optional<std::uint64_t> CodeOffsetOf(const void* address) noexcept;

}  // namespace korvalt::win32
