/*
 * Remembers where recent exceptions were thrown and turns such an address into an offset within
 * the program's code. The linker-wrapped throw function records object and return address in a
 * small ring per thread, and ThrowAddressOf later searches that ring for the object. It must
 * therefore be asked on the thread that threw.
 */
#include "win32/throw_address.hpp"

#include <windows.h>

#include <array>
#include <typeinfo>

namespace korvalt::win32 {

namespace {

struct ThrowRecord {
  const void* object = nullptr;
  const void* address = nullptr;
};

// The last few throws, enough for the errors raised while one is unwound.
constexpr std::size_t kRecords = 16;
thread_local std::array<ThrowRecord, kRecords> records;
thread_local std::size_t nextRecord = 0;

}  // namespace

void NoteThrow(const void* object, const void* address) noexcept {
  // The 17th throw on a thread overwrites the record of the first.
  records[nextRecord % kRecords] = {object, address};
  ++nextRecord;
}

const void* ThrowAddressOf(const std::exception_ptr& error) noexcept {
  if (!error || nextRecord == 0) return nullptr;
  const void* object = nullptr;
  try {
    std::rethrow_exception(error);  // not a new throw: nothing is recorded
  } catch (const std::exception& e) {
    // This cast yields the start of the complete object, as passed to the throw function; the
    // std::exception part may lie at another address inside it.
    object = dynamic_cast<const void*>(&e);
  } catch (...) {
  }
  if (object == nullptr) return records[(nextRecord - 1) % kRecords].address;
  const std::size_t kept = nextRecord < kRecords ? nextRecord : kRecords;
  // Newest first, because a later exception can reuse the memory of one already freed.
  for (std::size_t k = 1; k <= kept; ++k) {
    const ThrowRecord& r = records[(nextRecord - k) % kRecords];
    if (r.object == object) return r.address;
  }
  return nullptr;
}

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
  // Testing the lower bound first keeps the unsigned subtraction from wrapping. With base 0x400000
  // and BaseOfCode 0x1000, address 0x401234 gives 0x234.
  if (a < start || a - start >= size) return std::nullopt;
  return a - start;
}

}  // namespace korvalt::win32

// The program's throws land here instead of in __cxa_throw (ld --wrap).
extern "C" {
[[noreturn]] void __real___cxa_throw(void* object, std::type_info* type,
                                     void (*destructor)(void*));

[[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type,
                                     void (*destructor)(void*)) {
  // The return address is taken here because inside NoteThrow it would point into this wrapper. It
  // must be noted before the real throw, which does not return.
  korvalt::win32::NoteThrow(object, __builtin_return_address(0));
  __real___cxa_throw(object, type, destructor);
}
}
