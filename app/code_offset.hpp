// SPDX-License-Identifier: MIT
#pragma once
// Where in the program's code an address lies, for the fatal report.
#include <cstdint>
#include <optional>

namespace korvalt {

// The address counted from the start of the program's code (the executable
// segment of the main executable: add that segment's p_vaddr from
// `readelf -l` to get the address addr2line takes). Nothing when the address
// is null or outside that segment, e.g. inside a shared library.
std::optional<std::uint64_t> CodeOffsetOf(const void* address) noexcept;

}  // namespace korvalt
