#include "app/throw_address.hpp"

#include <link.h>

#include <array>
#include <typeinfo>

namespace korvalt {

namespace {

struct ThrowRecord {
  const void* object = nullptr;
  const void* address = nullptr;
};

// The last few throws, enough for the errors raised while one is being
// unwound. One thread runs the program, but a thread of a library that
// throws must not disturb it.
constexpr std::size_t kRecords = 16;
thread_local std::array<ThrowRecord, kRecords> records;
thread_local std::size_t nextRecord = 0;

void NoteThrow(const void* object, const void* address) noexcept {
  records[nextRecord % kRecords] = {object, address};
  ++nextRecord;
}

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
      segment->start = info->dlpi_addr + ph.p_vaddr;
      segment->size = ph.p_memsz;
      break;
    }
  }
  return 1;  // stop after the main executable
}

}  // namespace

const void* ThrowAddressOf(const std::exception_ptr& error) noexcept {
  if (!error || nextRecord == 0) return nullptr;
  const void* object = nullptr;
  try {
    std::rethrow_exception(error);  // not a new throw: nothing is recorded
  } catch (const std::exception& e) {
    object = dynamic_cast<const void*>(&e);  // the complete thrown object
  } catch (...) {
  }
  const std::size_t kept = nextRecord < kRecords ? nextRecord : kRecords;
  if (object == nullptr) return records[(nextRecord - 1) % kRecords].address;
  for (std::size_t k = 1; k <= kept; ++k) {
    const ThrowRecord& r = records[(nextRecord - k) % kRecords];
    if (r.object == object) return r.address;
  }
  return nullptr;
}

std::optional<std::uint64_t> CodeOffsetOf(const void* address) noexcept {
  if (address == nullptr) return std::nullopt;
  CodeSegment segment;
  dl_iterate_phdr(&FindMainCodeSegment, &segment);
  const auto a = reinterpret_cast<std::uintptr_t>(address);
  if (segment.size == 0 || a < segment.start || a - segment.start >= segment.size) {
    return std::nullopt;
  }
  return a - segment.start;
}

}  // namespace korvalt

// The program's throws land here instead of in __cxa_throw (ld --wrap).
extern "C" {
[[noreturn]] void __real___cxa_throw(void* object, std::type_info* type,
                                     void (*destructor)(void*));

[[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type,
                                     void (*destructor)(void*)) {
  korvalt::NoteThrow(object, __builtin_return_address(0));
  __real___cxa_throw(object, type, destructor);
}
}
