// SPDX-License-Identifier: MIT
#pragma once
// What the user gets for an error that escaped a command or a handler,
// decided here once for every edition: each edition only shows the result
// in its own kind of box.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/shown_message.hpp"  // UserTextSpan

namespace korvalt {

enum class ErrorShown {
  kNothing,           // EAbort and what derives from it: the command just ends
  kErrorBox,          // another of the program's errors: the error box
  kApplicationError,  // anything else: the "Application Error" box and its report
};

// Where the error is reported from: the parts of the boxes that the edition
// knows and the core does not.
struct ReportSource {
  std::string_view title;                   // the error box's caption, UTF-8
  std::string_view moduleFileName;          // the program file's name, for the report
  std::optional<std::uint64_t> codeOffset;  // where the error was raised, if known
};

struct EscapedError {
  ErrorShown shown = ErrorShown::kNothing;
  // The class as the report names it ("EConvertError", "std::bad_alloc")
  // and the error's own message (empty for an error not of the program's).
  std::string className;
  std::string message;
  // The box, in UTF-8: its caption and its text (the message and its dot,
  // or the whole report). Both empty when nothing is shown.
  std::string caption;
  std::string text;
  // The part of `text` that the user typed (a conversion error's argument),
  // in UTF-8 bytes and in UTF-16 units of the same text; empty elsewhere.
  UserTextSpan userBytes;
  UserTextSpan userUnits;
};

// Turns an escaped error into what the user gets. May throw (std::bad_alloc
// when no memory is left for the texts); the callers are the guards' last
// resort, which swallow that.
EscapedError ClassifyEscapedError(const std::exception_ptr& error, const ReportSource& source);

// An error of code in another language (the page's script) that nothing
// expected: the Application Error box, its report naming `className` and
// no message.
EscapedError ClassifyForeignError(std::string_view className, const ReportSource& source);

// What Ctrl+C in the box copies (BoxCopyText): its caption, its text, and
// `buttons`, the captions of the box's buttons, with lines ending in
// `newline`.
std::u16string CopyTextOf(const EscapedError& shown, const std::vector<std::u16string>& buttons,
                          std::u16string_view newline);

}  // namespace korvalt
