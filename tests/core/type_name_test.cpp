// SPDX-License-Identifier: MIT
// The plain types' names against the full demangler's (abi::__cxa_demangle
// of the same C++ library: libstdc++ natively, libc++ in WebAssembly).
#include "core/type_name.hpp"

#include <gtest/gtest.h>
#include <cxxabi.h>

#include <any>
#include <cstdlib>
#include <functional>
#include <future>
#include <ios>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "core/errors.hpp"

namespace korvalt {
namespace {

struct Local {};
struct Base {
  struct Inner {};
};

std::string FullName(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  EXPECT_EQ(status, 0) << mangled;
  return name ? std::string(name.get()) : std::string();
}

// Every type an escaped error can have in the web page: the program's errors,
// the standard library's exceptions, the built-in types and the layout
// check's char const*. Each is named, as the full demangler names it.
TEST(PlainTypeName, NamesTheTypesAnErrorCanHave) {
  const std::type_info* types[] = {
      &typeid(Exception),
      &typeid(EConvertError),
      &typeid(EOverflow),
      &typeid(std::exception),
      &typeid(std::bad_exception),
      &typeid(std::bad_alloc),
      &typeid(std::bad_array_new_length),
      &typeid(std::bad_cast),
      &typeid(std::bad_typeid),
      &typeid(std::logic_error),
      &typeid(std::domain_error),
      &typeid(std::invalid_argument),
      &typeid(std::length_error),
      &typeid(std::out_of_range),
      &typeid(std::runtime_error),
      &typeid(std::range_error),
      &typeid(std::overflow_error),
      &typeid(std::underflow_error),
      &typeid(std::bad_optional_access),
      &typeid(std::bad_variant_access),
      &typeid(std::bad_any_cast),
      &typeid(std::bad_function_call),
      &typeid(std::bad_weak_ptr),
      &typeid(std::system_error),
      &typeid(std::future_error),
      &typeid(std::regex_error),
      &typeid(Local),
      &typeid(Base::Inner),
      &typeid(bool),
      &typeid(char),
      &typeid(signed char),
      &typeid(unsigned char),
      &typeid(wchar_t),
      &typeid(char8_t),
      &typeid(char16_t),
      &typeid(char32_t),
      &typeid(short),
      &typeid(unsigned short),
      &typeid(int),
      &typeid(unsigned),
      &typeid(long),
      &typeid(unsigned long),
      &typeid(long long),
      &typeid(unsigned long long),
#ifdef __SIZEOF_INT128__  // not on 32-bit x86 and Arm
      &typeid(__int128),
      &typeid(unsigned __int128),
#endif
      &typeid(float),
      &typeid(double),
      &typeid(long double),
      &typeid(void),
      &typeid(const char*),
      &typeid(char*),
      &typeid(const int*),
      &typeid(int**),
      &typeid(const char* const*),
      &typeid(const std::exception*),
      &typeid(Local*),
  };
  for (const std::type_info* type : types) {
    const std::optional<std::string> name = PlainTypeName(type->name());
    ASSERT_TRUE(name.has_value()) << type->name();
    EXPECT_EQ(*name, FullName(type->name())) << type->name();
  }
  // As the page's report shows them.
  EXPECT_EQ(PlainTypeName(typeid(std::bad_alloc).name()), "std::bad_alloc");
  EXPECT_EQ(PlainTypeName(typeid(const char*).name()), "char const*");
  EXPECT_EQ(PlainTypeName(typeid(EOverflow).name()), "korvalt::EOverflow");
  EXPECT_EQ(PlainTypeName(typeid(Local).name()), "korvalt::(anonymous namespace)::Local");
}

// Anything else gives nothing rather than a name of its own: templates,
// functions, arrays, members, ABI tags, and names that are not mangled
// types.
TEST(PlainTypeName, GivesNothingForOtherTypes) {
  const std::type_info* types[] = {
      &typeid(std::string),        &typeid(std::vector<int>),       &typeid(std::pair<int, Local>),
      &typeid(std::map<int, int>), &typeid(void (*)(int)),          &typeid(int[3]),
      &typeid(int Base::*),        &typeid(std::ios_base::failure), &typeid(std::optional<int>),
      &typeid(std::nullptr_t),
  };
  for (const std::type_info* type : types) {
    const std::optional<std::string> name = PlainTypeName(type->name());
    // A type that the library happens to name plainly is named as in full.
    if (name) {
      EXPECT_EQ(*name, FullName(type->name())) << type->name();
    }
  }
  EXPECT_EQ(PlainTypeName(typeid(std::vector<int>).name()), std::nullopt);
  EXPECT_EQ(PlainTypeName(typeid(void (*)(int)).name()), std::nullopt);
  // libstdc++ names it decltype(nullptr), libc++ std::nullptr_t.
  EXPECT_EQ(PlainTypeName(typeid(std::nullptr_t).name()), std::nullopt);
  for (const char* text : {"", "N", "NE", "N3fooE3bar", "3fo", "03foo", "4fo o", "N3foo", "St", "P",
                           "PK", "D", "Dz", "S_", "3foo3bar", "z", "i "}) {
    EXPECT_EQ(PlainTypeName(text), std::nullopt) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace korvalt
