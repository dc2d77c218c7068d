// SPDX-License-Identifier: MIT
#include "win32/code_offset.hpp"

#include <windows.h>

namespace korvalt::win32 {

std::optional<std::uint64_t> CodeOffsetOf(const void* address) noexcept {
  if (address == nullptr) return std::nullopt;
  const auto* base = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
  if (base == nullptr) return std::nullopt;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const std::uintptr_t start =
      reinterpret_cast<std::uintptr_t>(base) + nt->OptionalHeader.BaseOfCode;
  const std::uintptr_t size = nt->OptionalHeader.SizeOfCode;
  const auto a = reinterpret_cast<std::uintptr_t>(address);
  // Testing a < start first keeps the unsigned subtraction from wrapping. With size 0x2000, offset
  // 0x1FFF is accepted and 0x2000 is not.
  if (a < start || a - start >= size) return std::nullopt;
  return a - start;
}

}  // namespace korvalt::win32
