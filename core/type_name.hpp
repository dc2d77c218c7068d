// SPDX-License-Identifier: MIT
#pragma once
// The readable name of a type from its Itanium mangled name (what
// std::type_info::name() gives), for the plain types an escaped error can
// have: a built-in type, a class named by a possibly nested name without
// template arguments (std::bad_alloc, korvalt::EOverflow,
// std::__2::bad_function_call), and pointers to and const forms of those
// ("char const*"). The name is written as abi::__cxa_demangle writes it.
// Any other mangled name gives nothing: the caller needs a full demangler
// for it.
#include <optional>
#include <string>
#include <string_view>

namespace korvalt {

std::optional<std::string> PlainTypeName(std::string_view mangled);

}  // namespace korvalt
