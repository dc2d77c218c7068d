// The parts of the application shell that need no window: the title, the
// fatal report text, where an error was raised, the display check and the
// floating-point reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/display.hpp"
#include "app/fatal_report.hpp"
#include "app/fpu_mode.hpp"
#include "app/throw_address.hpp"
#include "app/title.hpp"
#include "core/errors.hpp"
#include "core/fpu.hpp"

namespace korvalt {
namespace {

struct TitleCase {
  const char* path;
  const char* title;
};

TEST(Title, FormedFromTheFileName) {
  const TitleCase cases[] = {
      {"/usr/bin/korvalt", "korvalt"},
      {"/opt/Korvalt", "Korvalt"},
      {"/tools/CALC", "Calc"},                // first character keeps its case
      {"/x.y/my.calc", "my"},                 // the directory's dot does not count
      {"/a/calc.old.exe", "calc"},            // cut at the first dot
      {"/a/.hidden", ""},                     // a name that starts with a dot
      {"/a/.", ""},
      {"/a/dir/", ""},                        // nothing after the last slash
      {"KorValt", "Korvalt"},                 // no slash: the whole text
      {"", ""},
      {"/a/X", "X"},
      {"/a/ÄPFEL.bin", "Äpfel"},              // UTF-8 letters are lower-cased too
      {"/a/äPFEL", "äpfel"},                  // and a lower-case first one stays
      {"/a/K" "ОРВАЛЬТ", "K" "орвальт"},      // Latin K, then Cyrillic capitals
      {"/a/ΣΟΦΙΑ", "Σοφια"},
      {"/a/1ABC-DEF_G", "1abc-def_g"},        // digits and signs are kept
      {"/a/K\xFF\xC3Z", "K\xFF\xC3z"},        // stray bytes pass through unchanged
      {"/a/\xC3\x84\xC3", "\xC3\x84\xC3"},    // a cut sequence at the end too
  };
  for (const TitleCase& c : cases) {
    EXPECT_EQ(FormTitle(c.path), c.title) << "path: " << c.path;
  }
}

TEST(Title, OwnExecutableIsThisTest) {
  const std::string path = OwnExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(FileNameOf(path), "app_shell_tests");
  EXPECT_EQ(FormTitle(path), "app_shell_tests");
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
      // A message that ends in "." gets no second one; an empty one no dot.
      {"EOverflow", "korvalt", 0xABCDEF01u, "Done.",
       "Exception EOverflow in module korvalt at ABCDEF01.\nDone."},
      {"std::bad_alloc", "korvalt", std::nullopt, "",
       "Exception std::bad_alloc in module korvalt at 00000000.\n"},
      // The parts are data: "%" and "%s" in them stay as they are.
      {"E%s", "k%p.bin", 0u, "100% %s %n",
       "Exception E%s in module k%p.bin at 00000000.\n100% %s %n."},
  };
  for (const FatalCase& c : cases) {
    EXPECT_EQ(FatalReportText(c.className, c.module, c.offset, c.message), c.text);
  }
}

[[gnu::noinline]] void ThrowConvertError() {
  throw EConvertError("'abc' is not a valid floating point value");
}

// The report of an error raised in this program names the class, the module
// and an address inside the program's code.
TEST(FatalReport, TextOfARaisedProgramError) {
  try {
    ThrowConvertError();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    const void* address = ThrowAddressOf(error);
    ASSERT_NE(address, nullptr);
    const auto offset = CodeOffsetOf(address);
    ASSERT_TRUE(offset.has_value());
    char hex[17];
    std::snprintf(hex, sizeof hex, "%08llX", static_cast<unsigned long long>(*offset));
    EXPECT_EQ(FatalReportText(error, address),
              std::string("Exception EConvertError in module app_shell_tests at ") + hex +
                  ".\n'abc' is not a valid floating point value.");
  }
}

// Errors that are not the program's own have a class name but no message.
TEST(FatalReport, TextOfOtherErrors) {
  struct Local {};
  const std::pair<std::exception_ptr, std::string> cases[] = {
      {std::make_exception_ptr(std::bad_alloc()), "std::bad_alloc"},
      {std::make_exception_ptr(std::runtime_error("disk full")), "std::runtime_error"},
      {std::make_exception_ptr(42), "int"},
      {std::make_exception_ptr(Exception("plain")), "Exception"},
  };
  for (const auto& [error, className] : cases) {
    const std::string text = FatalReportText(error, nullptr);
    const std::string head = "Exception " + className + " in module app_shell_tests at 00000000.\n";
    EXPECT_EQ(text.substr(0, head.size()), head) << text;
    if (className == "Exception") {
      EXPECT_EQ(text.substr(head.size()), "plain.");
    } else {
      EXPECT_EQ(text.size(), head.size()) << "no message expected: " << text;
    }
  }
}

[[gnu::noinline]] void ThrowRuntimeError() { throw std::runtime_error("outer"); }

struct ThrowsWhileUnwinding {
  ~ThrowsWhileUnwinding() {
    try {
      throw std::logic_error("inner");
    } catch (const std::logic_error&) {
    }
  }
};

[[gnu::noinline]] void ThrowWithInnerThrow() {
  ThrowsWhileUnwinding guard;
  ThrowRuntimeError();
}

// An error thrown and caught while another is unwinding must not take over
// the address of the one that escapes.
TEST(ThrowAddress, FollowsTheEscapingObject) {
  const void* outer = nullptr;
  try {
    ThrowRuntimeError();
  } catch (...) {
    outer = ThrowAddressOf(std::current_exception());
  }
  ASSERT_NE(outer, nullptr);
  try {
    ThrowWithInnerThrow();
  } catch (...) {
    EXPECT_EQ(ThrowAddressOf(std::current_exception()), outer);
  }
}

// The throws are noted per thread; a fresh thread has seen one throw only.
TEST(ThrowAddress, UnknownForObjectsNeverThrown) {
  std::thread([] {
    std::exception_ptr thrown;  // held, so the next object cannot take its memory
    try {
      ThrowRuntimeError();
    } catch (...) {
      thrown = std::current_exception();
    }
    EXPECT_NE(ThrowAddressOf(thrown), nullptr);
    EXPECT_EQ(ThrowAddressOf(std::make_exception_ptr(std::logic_error("made"))), nullptr);
  }).join();
  EXPECT_EQ(ThrowAddressOf(nullptr), nullptr);
  EXPECT_FALSE(CodeOffsetOf(nullptr).has_value());
  // A library's code is not the program's.
  EXPECT_FALSE(CodeOffsetOf(reinterpret_cast<const void*>(&std::strlen)).has_value());
}

struct DisplayCase {
  const char* argument;
  const char* qpa;
  const char* display;
  const char* wayland;
  bool usable;
};

TEST(Display, WhichPlatformsCanStart) {
  const DisplayCase cases[] = {
      {"", "", ":0", "", true},
      {"", "", "", "wayland-0", true},
      {"", "", "", "", false},
      {"", "xcb", ":5", "", true},
      {"", "xcb", "", "wayland-0", false},
      {"", "wayland", "", "", false},
      {"", "wayland-egl", "", "wayland-1", true},
      {"", "offscreen", "", "", true},
      {"", "minimal", "", "", true},
      {"", "xcb:option=1", "", "", false},      // options after ":" are not the name
      {"", "wayland;xcb", ":0", "", true},      // a list: one usable entry is enough
      {"", "wayland;xcb", "", "", false},
      {"", ";", "", "", true},                  // nothing named: Qt decides
      {"offscreen", "xcb", "", "", true},       // -platform wins over the environment
      {"xcb", "offscreen", "", "", false},
  };
  for (const DisplayCase& c : cases) {
    EXPECT_EQ(NoDisplayReason(c.argument, c.qpa, c.display, c.wayland).empty(), c.usable)
        << "argument '" << c.argument << "', QT_QPA_PLATFORM '" << c.qpa << "', DISPLAY '"
        << c.display << "', WAYLAND_DISPLAY '" << c.wayland << "'";
  }
  EXPECT_EQ(NoDisplayReason("", "xcb", "", ""), "Cannot open a display: DISPLAY is not set");
}

TEST(Display, PlatformArgument) {
  char prog[] = "korvalt", dash[] = "-platform", dashdash[] = "--platform", off[] = "offscreen",
       xcb[] = "xcb", other[] = "-style";
  char* withOne[] = {prog, other, xcb, dash, off, nullptr};
  EXPECT_EQ(PlatformArgument(5, withOne), "offscreen");
  char* withTwo[] = {prog, dash, off, dashdash, xcb, nullptr};
  EXPECT_EQ(PlatformArgument(5, withTwo), "xcb");
  char* dangling[] = {prog, dash, nullptr};  // no value after it
  EXPECT_EQ(PlatformArgument(2, dangling), "");
}

// After the reset the unit is as the program wants it whatever state it was
// left in: the program's control word, no flags, an empty register stack.
TEST(FpuMode, ResetFromADirtyUnit) {
  LoadFpuControlWord(0x037F);  // everything masked, so the mess below cannot trap
  // Two values left on the stack, and an invalid operation flagged (0/0).
  LeaveFpuDirty();
  const FpuEnvironment before = ReadFpuEnvironment();
  ASSERT_NE(before.tags, 0xFFFF);
  ASSERT_NE(before.status & kFpuFlagInvalid, 0);

  ResetFpuMode();

  const FpuEnvironment after = ReadFpuEnvironment();
  EXPECT_TRUE(SameFpuControlWord(after.control, kProgramFpuControlWord))
      << std::hex << after.control;
  EXPECT_EQ(after.status & (kFpuAllFlags | 0x3800), 0) << std::hex << after.status;  // TOP = 0
  EXPECT_EQ(after.tags, 0xFFFF) << "register stack not empty";
}

}  // namespace
}  // namespace korvalt
