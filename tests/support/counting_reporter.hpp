// SPDX-License-Identifier: MIT
#pragma once
// An error reporter for the window tests: it counts the errors that reach it
// and keeps the last one's class and message instead of opening a box.
// Install it with SetErrorReporter(&ReportedErrors::Report).
#include <exception>
#include <string>

#include "core/errors.hpp"

namespace korvalt::testing {

struct ReportedErrors {
  static inline int count = 0;
  static inline std::string className;  // "?" for an error that is not an Exception
  static inline std::string message;

  static void Reset() {
    count = 0;
    className.clear();
    message.clear();
  }

  // "EConvertError: 'x' is not a valid floating point value"
  static std::string Last() { return className + ": " + message; }

  static void Report(std::exception_ptr error) noexcept {
    ++count;
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      try {
        className = e.ClassName();
        message = e.Message();
      } catch (...) {
      }
    } catch (...) {
      className = "?";
      message.clear();
    }
  }
};

}  // namespace korvalt::testing
