// SPDX-License-Identifier: MIT
#include "core/fatal_report.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/errors.hpp"
#include "core/type_name.hpp"
#include "core/utf8.hpp"

namespace korvalt {

namespace {

#if defined(__EMSCRIPTEN__)
// The web page names the types it can throw (the program's errors, the
// standard library's exceptions, the layout check's char const*) without the
// full demangler, which is about 56 KB of the page's 136 KB of WebAssembly:
// less for the page to read and compile before its first paint. The names
// are the full demangler's for every such type (tests/core/type_name_test).
std::string Demangle(const char* mangled) { return PlainTypeName(mangled).value_or(mangled); }
#else
std::string Demangle(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}
#endif

}  // namespace

std::string FatalReportText(std::string_view className, std::string_view module,
                            std::optional<std::uint64_t> codeOffset, std::string_view message) {
  // The offset in upper-case hexadecimal, at least eight digits (written
  // here rather than with snprintf, which would bring the C library's whole
  // printf into the web page's core).
  std::uint64_t offset = codeOffset.value_or(0);
  char digits[16];
  std::size_t count = 0;
  do {
    digits[count++] = "0123456789ABCDEF"[offset & 0xF];
    offset >>= 4;
  } while (offset != 0);
  std::string address(count < 8 ? 8 - count : 0, '0');
  while (count > 0) address += digits[--count];
  std::string text = "Exception ";
  text.append(className);
  text.append(" in module ");
  text.append(module);
  text.append(" at ");
  text.append(address);
  text.append(".\n");
  text.append(message);
  if (!message.empty() && message.back() != '.') text += '.';
  return text;
}

ErrorParts PartsOf(const std::exception_ptr& error) {
  try {
    // The pointer must not be null: rethrowing a null one is undefined.
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message()};
  } catch (const std::exception& e) {
    return {Demangle(typeid(e).name()), {}};
  } catch (...) {
    // Null for a foreign exception, which has no C++ type; the plain word "Exception" then stands
    // in.
    const std::type_info* type = abi::__cxa_current_exception_type();
    return {type ? Demangle(type->name()) : std::string("Exception"), {}};
  }
}

std::string FatalReportText(const std::exception_ptr& error, std::string_view moduleFileName,
                            std::optional<std::uint64_t> codeOffset) {
  const ErrorParts parts = PartsOf(error);
  return FatalReportText(parts.className, CutToChars(moduleFileName, kMaxModuleChars), codeOffset,
                         parts.message);
}

}  // namespace korvalt
