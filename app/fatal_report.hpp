#pragma once
// The "Application Error" report of an error that nothing else handles.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace korvalt {

inline constexpr const char* kFatalReportCaption = "Application Error";

// The report text "Exception <class> in module <module> at <address>.\n
// <message><dot>": the address as eight upper-case hexadecimal digits
// (00000000 when unknown), the dot only where the message is not empty and
// does not already end in ".". The parts are taken as data.
std::string FatalReportText(std::string_view className, std::string_view module,
                            std::optional<std::uint64_t> codeOffset, std::string_view message);

// The report text for an escaped error raised at `address` (nullptr when not
// known). The class is Exception::ClassName() for the program's errors, the
// demangled dynamic type for another std::exception ("std::bad_alloc"), and
// the demangled type of the thrown object for anything else ("int"). Only
// the program's own errors have a message. The module is the file name of
// the executable, at most 63 characters.
std::string FatalReportText(const std::exception_ptr& error, const void* address);

// Writes the report text to standard error and, when the application object
// exists, also shows it in an application-modal box captioned
// kFatalReportCaption with the critical icon and one OK button. Returns when
// the box is closed; never throws.
void ShowFatalErrorReport(const std::exception_ptr& error, const void* address) noexcept;

}  // namespace korvalt
