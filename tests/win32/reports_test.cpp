// The texts of the two error boxes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "win32/error_report.hpp"

namespace korvalt::win32 {
namespace {

// The dot is expected whatever the message ends in, so one with its own dot shows two and an empty
// one becomes a lone dot.
TEST(ErrorReport, AlwaysOneMoreDot) {
  EXPECT_EQ(ErrorReportText("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(ErrorReportText("ends in a dot."), "ends in a dot..");
  EXPECT_EQ(ErrorReportText(""), ".");
}

// The offset appears as eight upper-case hex digits, padded with zeros, and a missing one as all
// zeros. Here the closing dot depends on the message: the first row gains one, the second already
// ends in one and keeps just that, and the empty message adds nothing after the line break.
TEST(FatalReport, Template) {
  const struct {
    const char* className;
    const char* module;
    std::optional<std::uint64_t> offset;
    const char* message;
    const char* text;
  } cases[] = {
      {"EConvertError", "korvalt.exe", 0x1A2B, "'x' is not a valid floating point value",
       "Exception EConvertError in module korvalt.exe at 00001A2B.\n"
       "'x' is not a valid floating point value."},
      {"EWin32Error", "k.exe", std::nullopt, "ends in a dot.",
       "Exception EWin32Error in module k.exe at 00000000.\nends in a dot."},
      {"std::bad_alloc", "korvalt.exe", 0xDEADBEEF, "",
       "Exception std::bad_alloc in module korvalt.exe at DEADBEEF.\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FatalReportText(c.className, c.module, c.offset, c.message), c.text);
  }
}

}  // namespace
}  // namespace korvalt::win32
