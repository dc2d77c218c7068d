#include "core/throw_address.hpp"

#include <array>
#include <cstddef>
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

}  // namespace korvalt

// The program's throws land here instead of in __cxa_throw (ld --wrap).
extern "C" {
[[noreturn]] void __real___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*));

[[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type,
                                     void (*destructor)(void*)) {
  korvalt::NoteThrow(object, __builtin_return_address(0));
  __real___cxa_throw(object, type, destructor);
}
}
