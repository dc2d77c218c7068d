#pragma once
// Where an exception was raised.
//
// Every throw in the program is linked to go through __wrap___cxa_throw
// (ld --wrap=__cxa_throw, set by win32/CMakeLists.txt), which notes the
// thrown object and the return address of its call: the instruction just
// after the throw in the raising function.
#include <cstdint>
#include <exception>
#include <optional>

namespace korvalt::win32 {

// The code address at which the error was raised, or nullptr when it is not
// known. A std::exception is matched exactly; for any other thrown object
// the most recent throw is taken.
const void* ThrowAddressOf(const std::exception_ptr& error) noexcept;

// The address counted from the start of the program's code (BaseOfCode of
// its image: add the image base and BaseOfCode from `objdump -p` to get the
// address addr2line takes). Nothing when null or outside the code.
std::optional<std::uint64_t> CodeOffsetOf(const void* address) noexcept;

}  // namespace korvalt::win32
