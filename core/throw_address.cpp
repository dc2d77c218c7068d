// SPDX-License-Identifier: MIT
#include "core/throw_address.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <typeinfo>

namespace korvalt {

namespace {

using Destructor = void (*)(void*);

// One thrown object that is still alive. A record lives exactly as long as
// its object: the runtime frees an exception only after calling the
// destructor given to __cxa_throw, and that destructor is ForgetThrown, which
// clears the record first. A later object at the same memory therefore never
// inherits the address of an earlier one.
struct ThrowRecord {
  const void* object = nullptr;  // nullptr: the record is free
  const void* address = nullptr;
  Destructor destructor = nullptr;  // the object's own, nullptr when trivial
  const void* thread = nullptr;     // the throwing thread's token
  std::uint64_t serial = 0;         // order of the throws
};

// Enough for the errors raised while others are being unwound or are held in
// an exception_ptr. When every record is taken a throw is not noted and its
// address is unknown. The table is shared by all threads, because an
// exception_ptr may be released on a thread other than the one that threw.
constexpr std::size_t kRecords = 16;
std::array<ThrowRecord, kRecords> records;
std::uint64_t lastSerial = 0;
std::mutex recordsLock;

// A distinct address per thread, to find this thread's own throws.
const void* ThreadToken() noexcept {
  static thread_local const char token = 0;
  return &token;
}

void ForgetThrown(void* object) {
  Destructor destructor = nullptr;
  {
    const std::lock_guard lock(recordsLock);
    for (ThrowRecord& r : records) {
      if (r.object == object) {
        destructor = r.destructor;
        r = ThrowRecord{};
        break;
      }
    }
  }
  if (destructor != nullptr) destructor(object);
}

// Notes a throw and returns the destructor to hand to the runtime: ForgetThrown
// when the throw was noted, else the object's own.
Destructor NoteThrow(const void* object, const void* address, Destructor destructor) noexcept {
  const std::lock_guard lock(recordsLock);
  for (ThrowRecord& r : records) {
    if (r.object == nullptr) {
      r = {object, address, destructor, ThreadToken(), ++lastSerial};
      return &ForgetThrown;
    }
  }
  return destructor;
}

}  // namespace

const void* ThrowAddressOf(const std::exception_ptr& error) noexcept {
  if (!error) return nullptr;
  const void* object = nullptr;
  try {
    std::rethrow_exception(error);  // not a new throw: nothing is noted
  } catch (const std::exception& e) {
    object = dynamic_cast<const void*>(&e);  // the complete thrown object
  } catch (...) {
  }
  const std::lock_guard lock(recordsLock);
  if (object != nullptr) {
    for (const ThrowRecord& r : records) {
      if (r.object == object) return r.address;
    }
    return nullptr;
  }
  const ThrowRecord* latest = nullptr;
  for (const ThrowRecord& r : records) {
    if (r.object != nullptr && r.thread == ThreadToken() &&
        (latest == nullptr || r.serial > latest->serial)) {
      latest = &r;
    }
  }
  return latest != nullptr ? latest->address : nullptr;
}

}  // namespace korvalt

// The program's throws land here instead of in __cxa_throw (ld --wrap).
extern "C" {
[[noreturn]] void __real___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*));

[[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type,
                                     void (*destructor)(void*)) {
  const auto noted = korvalt::NoteThrow(object, __builtin_return_address(0), destructor);
  __real___cxa_throw(object, type, noted);
}
}
