// SPDX-License-Identifier: MIT
#include "app/code_offset.hpp"

#include <link.h>

#include <cstddef>

namespace korvalt {

namespace {

// Turns an address into an offset within the main executable's code: dl_iterate_phdr passes the
// first loaded object to a callback, which records the executable segment for the range check.
struct CodeSegment {
  std::uintptr_t start = 0;
  std::uintptr_t size = 0;
};

int FindMainCodeSegment(dl_phdr_info* info, std::size_t, void* data) {
  // The first object reported is the main executable.
  auto* segment = static_cast<CodeSegment*>(data);
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X)) {
      // p_vaddr is relative to the load address, which differs between runs of a
      // position-independent executable.
      segment->start = info->dlpi_addr + ph.p_vaddr;
      segment->size = ph.p_memsz;
      break;
    }
  }
  return 1;  // stop after the main executable
}

}  // namespace

std::optional<std::uint64_t> CodeOffsetOf(const void* address) noexcept {
  if (address == nullptr) return std::nullopt;
  CodeSegment segment;
  dl_iterate_phdr(&FindMainCodeSegment, &segment);
  const auto a = reinterpret_cast<std::uintptr_t>(address);
  // Comparing the difference avoids overflow in start + size: with start 0x1000 and size 0x200,
  // 0x11ff gives 0x1ff and 0x1200 gives nothing.
  if (segment.size == 0 || a < segment.start || a - segment.start >= segment.size) {
    return std::nullopt;
  }
  return a - segment.start;
}

}  // namespace korvalt
