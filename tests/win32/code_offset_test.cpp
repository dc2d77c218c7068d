// SPDX-License-Identifier: MIT
// Where an error was raised, as the Windows edition's fatal report names it.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>

#include "core/errors.hpp"
#include "core/throw_address.hpp"
#include "win32/code_offset.hpp"

namespace korvalt::win32 {
namespace {

[[gnu::noinline]] void ThrowConvertError() { throw EConvertError("'abc' is not a number"); }

int dataInTheProgram = 1;

// Only addresses in the program file's own code have an offset.
TEST(CodeOffset, OnlyInsideTheProgramsCode) {
  const struct {
    const char* what;
    const void* address;
    bool inCode;
  } cases[] = {
      {"null", nullptr, false},
      {"a function of the program", reinterpret_cast<const void*>(&ThrowConvertError), true},
      {"the program's data", &dataInTheProgram, false},
      {"a function of kernel32", reinterpret_cast<const void*>(&GetTickCount), false},
  };
  for (const auto& c : cases) EXPECT_EQ(CodeOffsetOf(c.address).has_value(), c.inCode) << c.what;
}

// The throw of a program error is noted, and lies in the program's code just
// after the function that raised it starts.
TEST(CodeOffset, OfARaisedProgramError) {
  try {
    ThrowConvertError();
  } catch (...) {
    const void* address = ThrowAddressOf(std::current_exception());
    ASSERT_NE(address, nullptr);
    const auto offset = CodeOffsetOf(address);
    const auto function = CodeOffsetOf(reinterpret_cast<const void*>(&ThrowConvertError));
    ASSERT_TRUE(offset.has_value());
    ASSERT_TRUE(function.has_value());
    EXPECT_GT(*offset, *function);
  }
  // The error above is freed; a new object in its memory was never thrown.
  EXPECT_EQ(ThrowAddressOf(std::make_exception_ptr(std::logic_error("made"))), nullptr);
}

}  // namespace
}  // namespace korvalt::win32
