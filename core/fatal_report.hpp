// SPDX-License-Identifier: MIT
#pragma once
// The text of the "Application Error" report of an error that nothing else
// handles, the same in every front end; each shows it in a box of its own.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace korvalt {

inline constexpr const char* kFatalReportCaption = "Application Error";

// The module is named by at most this many characters of the program
// file's name.
inline constexpr std::size_t kMaxModuleChars = 63;

// The report text "Exception <class> in module <module> at <address>.\n
// <message><dot>": the address as eight upper-case hexadecimal digits
// (00000000 when unknown), the dot only where the message is not empty and
// does not already end in ".". The parts are taken as data.
std::string FatalReportText(std::string_view className, std::string_view module,
                            std::optional<std::uint64_t> codeOffset, std::string_view message);

// What the report says of an error: the class is Exception::ClassName() for
// the program's errors, the demangled dynamic type for another
// std::exception ("std::bad_alloc"), and the demangled type of the thrown
// object for anything else ("int"). Only the program's own errors have a
// message.
struct ErrorParts {
  std::string className;
  std::string message;
};
ErrorParts PartsOf(const std::exception_ptr& error);

// The report text of an escaped error, raised in the program file named
// moduleFileName (cut to kMaxModuleChars characters, as CutToChars counts
// them) at codeOffset from the start of its code.
std::string FatalReportText(const std::exception_ptr& error, std::string_view moduleFileName,
                            std::optional<std::uint64_t> codeOffset);

}  // namespace korvalt
