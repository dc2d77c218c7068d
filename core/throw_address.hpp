// SPDX-License-Identifier: MIT
#pragma once
// Where an exception was raised.
//
// Every throw in the program's own code is linked to go through
// __wrap___cxa_throw (ld --wrap=__cxa_throw, set by the korvalt_throw_address
// library in core/CMakeLists.txt), which notes the thrown object and the
// return address of its call, i.e. the instruction just after the throw in
// the raising function. Throws inside shared libraries (Qt, libstdc++) are
// not seen; their address is unknown. A note lasts as long as its object.
// Each front end turns the address into an offset in its own program file
// (CodeOffsetOf).
#include <exception>

namespace korvalt {

// The code address at which the error was raised, or nullptr when it is not
// known. An object that is a std::exception is matched exactly; for any other
// thrown object the most recent throw of this thread that is still alive is
// taken.
const void* ThrowAddressOf(const std::exception_ptr& error) noexcept;

}  // namespace korvalt
