// SPDX-License-Identifier: MIT
#pragma once
// The program's error classes. Every error carries one message text and can
// name its own class (the fatal report prints it, e.g. "EConvertError").
#include <exception>
#include <string>
#include <string_view>

namespace korvalt {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  virtual const char* ClassName() const noexcept { return "Exception"; }

 private:
  std::string message_;
};

// Declares an error class Name derived from Base that names itself "Name";
// every error class of the program, in any folder, is declared with it.
#define KORVALT_ERROR_CLASS(Name, Base)                               \
  class Name : public Base {                                          \
   public:                                                            \
    using Base::Base;                                                 \
    const char* ClassName() const noexcept override { return #Name; } \
  }

// A silent error: ends a command without any report.
KORVALT_ERROR_CLASS(EAbort, Exception);
// A text that is not a number.
KORVALT_ERROR_CLASS(EConvertError, Exception);
// Floating-point faults.
KORVALT_ERROR_CLASS(EMathError, Exception);
KORVALT_ERROR_CLASS(EInvalidOp, EMathError);
KORVALT_ERROR_CLASS(EZeroDivide, EMathError);
KORVALT_ERROR_CLASS(EOverflow, EMathError);
KORVALT_ERROR_CLASS(EUnderflow, EMathError);

// The text an error is reported with, in a box or on standard error: the
// message followed by one "." (always, also after a ".").
inline std::string ErrorReportText(std::string_view message) {
  std::string text(message);
  text += '.';
  return text;
}

}  // namespace korvalt
