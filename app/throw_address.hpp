#pragma once
// Where an exception was raised.
//
// Every throw in the program's own code is linked to go through
// __wrap___cxa_throw (ld --wrap=__cxa_throw, set by app/CMakeLists.txt),
// which notes the thrown object and the return address of its call, i.e. the
// instruction just after the throw in the raising function. Throws inside
// shared libraries (Qt, libstdc++) are not seen; their address is unknown.
#include <cstdint>
#include <exception>
#include <optional>

namespace korvalt {

// The code address at which the error was raised, or nullptr when it is not
// known. An object that is a std::exception is matched exactly; for any other
// thrown object the most recent throw is taken.
const void* ThrowAddressOf(const std::exception_ptr& error) noexcept;

// The address counted from the start of the program's code (the executable
// segment of the main executable: add that segment's p_vaddr from
// `readelf -l` to get the address addr2line takes). Nothing when the address
// is null or outside that segment, e.g. inside a shared library.
std::optional<std::uint64_t> CodeOffsetOf(const void* address) noexcept;

}  // namespace korvalt
