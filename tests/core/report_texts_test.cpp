// SPDX-License-Identifier: MIT
// The texts of the two error reports, the same in both front ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/errors.hpp"
#include "core/fatal_report.hpp"

namespace korvalt {
namespace {

TEST(ErrorReport, AlwaysOneMoreDot) {
  EXPECT_EQ(ErrorReportText("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(ErrorReportText("ends in a dot."), "ends in a dot..");
  EXPECT_EQ(ErrorReportText(""), ".");
}

struct FatalCase {
  const char* className;
  const char* module;
  std::optional<std::uint64_t> offset;
  const char* message;
  const char* text;
};

TEST(FatalReport, TextLayout) {
  const FatalCase cases[] = {
      {"EConvertError", "korvalt", 0x1A2Bu, "'x' is not a valid floating point value",
       "Exception EConvertError in module korvalt at 00001A2B.\n"
       "'x' is not a valid floating point value."},
      {"EConvertError", "korvalt.exe", 0x1A2B, "'x' is not a valid floating point value",
       "Exception EConvertError in module korvalt.exe at 00001A2B.\n"
       "'x' is not a valid floating point value."},
      // A message that ends in "." gets no second one; an empty one no dot.
      {"EOverflow", "korvalt", 0xABCDEF01u, "Done.",
       "Exception EOverflow in module korvalt at ABCDEF01.\nDone."},
      {"EWin32Error", "k.exe", std::nullopt, "ends in a dot.",
       "Exception EWin32Error in module k.exe at 00000000.\nends in a dot."},
      {"std::bad_alloc", "korvalt", std::nullopt, "",
       "Exception std::bad_alloc in module korvalt at 00000000.\n"},
      {"std::bad_alloc", "korvalt.exe", 0xDEADBEEF, "",
       "Exception std::bad_alloc in module korvalt.exe at DEADBEEF.\n"},
      // An offset beyond 32 bits takes as many digits as it needs.
      {"EOverflow", "k", 0x1u, "", "Exception EOverflow in module k at 00000001.\n"},
      {"EOverflow", "k", 0x123456789u, "", "Exception EOverflow in module k at 123456789.\n"},
      {"EOverflow", "k", 0xFEDCBA9876543210u, "",
       "Exception EOverflow in module k at FEDCBA9876543210.\n"},
      // The parts are data: "%" and "%s" in them stay as they are.
      {"E%s", "k%p.bin", 0u, "100% %s %n",
       "Exception E%s in module k%p.bin at 00000000.\n100% %s %n."},
  };
  for (const FatalCase& c : cases) {
    EXPECT_EQ(FatalReportText(c.className, c.module, c.offset, c.message), c.text);
  }
}

// The class and message of an error, whatever was thrown: the program's
// errors name their own class, others their demangled type, without a
// message.
TEST(FatalReport, PartsOfEveryKindOfError) {
  const struct {
    std::exception_ptr error;
    const char* className;
    const char* message;
  } cases[] = {
      {std::make_exception_ptr(EConvertError("'x' is not a number")), "EConvertError",
       "'x' is not a number"},
      {std::make_exception_ptr(EOverflow("Floating point overflow")), "EOverflow",
       "Floating point overflow"},
      {std::make_exception_ptr(Exception("plain")), "Exception", "plain"},
      {std::make_exception_ptr(std::bad_alloc()), "std::bad_alloc", ""},
      {std::make_exception_ptr(std::runtime_error("disk full")), "std::runtime_error", ""},
      {std::make_exception_ptr(42), "int", ""},
  };
  for (const auto& c : cases) {
    const ErrorParts parts = PartsOf(c.error);
    EXPECT_EQ(parts.className, c.className);
    EXPECT_EQ(parts.message, c.message) << c.className;
  }
}

// The whole report of an error: the module is cut after its 63rd character
// (a character, not a byte), the offset and the message go in as given.
TEST(FatalReport, TextOfAnError) {
  const std::string longName(70, 'k');
  const std::string cyrillic = std::string(62, 'k') + "ГД.exe";  // 62 + 2 characters
  const struct {
    std::exception_ptr error;
    std::string module;
    std::optional<std::uint64_t> offset;
    std::string text;
  } cases[] = {
      {std::make_exception_ptr(EConvertError("'abc' is not a valid floating point value")),
       "korvalt.exe", 0x10,
       "Exception EConvertError in module korvalt.exe at 00000010.\n"
       "'abc' is not a valid floating point value."},
      {std::make_exception_ptr(std::bad_alloc()), longName, std::nullopt,
       "Exception std::bad_alloc in module " + longName.substr(0, 63) + " at 00000000.\n"},
      {std::make_exception_ptr(42), cyrillic, 0xFFFFFFFFu,
       "Exception int in module " + std::string(62, 'k') + "Г at FFFFFFFF.\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FatalReportText(c.error, c.module, c.offset), c.text);
  }
}

}  // namespace
}  // namespace korvalt
