// SPDX-License-Identifier: MIT
// The parts of the application shell that need no window: the title, the
// fatal report text, where an error was raised, the display check and the
// floating-point reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include "app/application.hpp"
#include "app/display.hpp"
#include "app/error_box.hpp"
#include "app/fatal_report.hpp"
#include "app/code_offset.hpp"
#include "app/title.hpp"
#include "ui/N_Generator.hpp"
#include "ui/window_centring.hpp"
#include "core/errors.hpp"
#include "core/fpu.hpp"
#if defined(__x86_64__) || defined(__i386__)
#include "core/x87.hpp"  // the start-up mode of the x87, on x86 only
#define KORVALT_HAS_X87 1
#endif
#include "core/throw_address.hpp"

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
      {"/tools/CALC", "Calc"},      // first character keeps its case
      {"/x.y/my.calc", "my"},       // the directory's dot does not count
      {"/a/calc.old.exe", "calc"},  // cut at the first dot
      {"/a/.hidden", ""},           // a name that starts with a dot
      {"/a/.", ""},
      {"/a/dir/", ""},         // nothing after the last slash
      {"KorValt", "Korvalt"},  // no slash: the whole text
      {"", ""},
      {"/a/X", "X"},
      {"/a/ÄPFEL.bin", "Äpfel"},  // UTF-8 letters are lower-cased too
      {"/a/äPFEL", "äpfel"},      // and a lower-case first one stays
      {"/a/K"
       "ОРВАЛЬТ",
       "K"
       "орвальт"},  // Latin K, then Cyrillic capitals
      {"/a/ΣΟΦΙΑ", "Σοφια"},
      {"/a/1ABC-DEF_G", "1abc-def_g"},      // digits and signs are kept
      {"/a/K\xFF\xC3Z", "K\xFF\xC3z"},      // stray bytes pass through unchanged
      {"/a/\xC3\x84\xC3", "\xC3\x84\xC3"},  // a cut sequence at the end too
  };
  for (const TitleCase& c : cases) {
    EXPECT_EQ(FormTitle(c.path), c.title) << "path: " << c.path;
  }
}

// Only the path's first 255 characters count: at 337 characters the title
// is the 46 characters of the folder name at which the cut falls.
TEST(Title, FromTheFirst255Characters) {
  const std::string path = "/" + std::string(207, 'a') + "/" + "B" + std::string(45, 'B') + "/" +
                           std::string(72, 'c') + "/CALC.exe";
  ASSERT_EQ(path.size(), 337u);
  EXPECT_EQ(FormTitle(path), "B" + std::string(45, 'b'));
}

TEST(Title, OwnExecutableIsThisTest) {
  const std::string path = OwnExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(FileNameOf(path), "app_shell_tests");
  EXPECT_EQ(FormTitle(path), "app_shell_tests");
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

// Objects that were never thrown, or whose throw lay on another thread and
// is gone, have no address.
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

// Counts its own destructions, so a test sees that every thrown object is
// destroyed exactly once whichever way it ends.
struct Counted : std::runtime_error {
  static inline int destroyed = 0;
  Counted() : std::runtime_error("counted") {}
  Counted(const Counted&) = default;
  ~Counted() override { ++destroyed; }
};

[[gnu::noinline]] void ThrowCounted() { throw Counted(); }

std::exception_ptr CaughtCounted() {
  try {
    ThrowCounted();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

// A freed error's memory is soon handed to the next one of its size; the
// newcomer must not inherit the address of the error that lived there.
TEST(ThrowAddress, ForgottenWhenTheObjectIsFreed) {
  const void* freedAt = nullptr;
  {
    const std::exception_ptr gone = CaughtCounted();
    ASSERT_NE(ThrowAddressOf(gone), nullptr);
    try {
      std::rethrow_exception(gone);
    } catch (const Counted& e) {
      freedAt = &e;
    }
  }
  bool reused = false;
  for (int k = 0; k < 8; ++k) {
    const std::exception_ptr made = std::make_exception_ptr(Counted());
    try {
      std::rethrow_exception(made);
    } catch (const Counted& e) {
      reused = reused || &e == freedAt;
    }
    EXPECT_EQ(ThrowAddressOf(made), nullptr) << "attempt " << k;
  }
  RecordProperty("memory_reused", reused ? "yes" : "no");
}

// Noting a throw never costs its object the destructor: not when the last
// holder lets go on another thread, not when more errors are alive than
// there are notes.
TEST(ThrowAddress, EveryObjectIsDestroyedOnce) {
  Counted::destroyed = 0;
  std::exception_ptr acrossThreads = CaughtCounted();
  const int thrownCopies = Counted::destroyed;  // a temporary may be destroyed at the throw
  std::thread([held = std::move(acrossThreads)]() mutable { held = nullptr; }).join();
  EXPECT_EQ(Counted::destroyed, thrownCopies + 1) << "released on another thread";

  Counted::destroyed = 0;
  constexpr int kAlive = 40;
  int expected = 0;
  {
    std::vector<std::exception_ptr> alive;
    for (int k = 0; k < kAlive; ++k) {
      const int before = Counted::destroyed;
      alive.push_back(CaughtCounted());
      expected += Counted::destroyed - before + 1;
    }
    EXPECT_NE(ThrowAddressOf(alive.front()), nullptr) << "the first ones keep their note";
  }
  EXPECT_EQ(Counted::destroyed, expected);
  // Once they are gone, a new throw is noted again.
  EXPECT_NE(ThrowAddressOf(CaughtCounted()), nullptr);
}

// Fake displays: the X displays ":0" and ":5" answer, as does the Wayland
// socket "wayland-1" under /run/user/1 and the absolute path /tmp/wl.
DisplayProbes FakeProbes() {
  return {[](std::string_view display) -> std::string {
            if (display == ":0" || display == ":5") return "";
            return "no X server accepted the connection";
          },
          [](std::string_view socket, std::string_view runtimeDir) -> std::string {
            if (socket == "/tmp/wl" || (socket == "wayland-1" && runtimeDir == "/run/user/1"))
              return "";
            return "no compositor";
          }};
}

struct DisplayCase {
  const char* qpa;
  const char* display;
  const char* wayland;
  const char* runtimeDir;
  const char* reason;  // "" when a platform can start
};

TEST(Display, WhichPlatformsCanStart) {
  const DisplayCase cases[] = {
      {"", ":0", "", "", ""},
      // Unset: X11 where an X server is named, even when a Wayland display
      // is there; Wayland where only a compositor is named.
      {"", ":0", "wayland-1", "/run/user/1", ""},
      {"", ":91", "wayland-1", "/run/user/1",
       "Cannot open the X display \":91\": no X server accepted the connection"},
      {"", "", "wayland-1", "/run/user/1", ""},
      {"", "", "wayland-2", "/run/user/1",
       "Cannot open the Wayland display \"wayland-2\": no compositor"},
      {"", "", "", "", "Cannot open a display: DISPLAY is not set"},
      {"", ":91", "", "", "Cannot open the X display \":91\": no X server accepted the connection"},
      {"xcb", ":5", "", "", ""},
      {"xcb", "", "wayland-1", "/run/user/1", "Cannot open a display: DISPLAY is not set"},
      {"wayland", "", "wayland-1", "/run/user/1", ""},
      {"wayland", ":0", "wayland-2", "/run/user/1",
       "Cannot open the Wayland display \"wayland-2\": no compositor"},
      {"wayland", "", "", "/run/user/1",  // the default name
       "Cannot open the Wayland display \"wayland-0\": no compositor"},
      {"wayland-egl", "", "/tmp/wl", "", ""},
      {"offscreen", "", "", "", ""},
      {"minimal", "", "", "", ""},
      {"xcb:option=1", "", "", "", "Cannot open a display: DISPLAY is not set"},
      {"wayland;xcb", ":0", "", "", ""},      // a list: one usable entry is enough
      {"wayland;xcb", "", "", "/run/user/1",  // else the first entry's reason
       "Cannot open the Wayland display \"wayland-0\": no compositor"},
      {";", "", "", "", ""},  // nothing named: Qt decides
  };
  for (const DisplayCase& c : cases) {
    const DisplayEnvironment env{c.qpa, c.display, c.wayland, "", c.runtimeDir};
    EXPECT_EQ(NoDisplayReason(env, FakeProbes()), c.reason)
        << "QT_QPA_PLATFORM '" << c.qpa << "', DISPLAY '" << c.display << "', WAYLAND_DISPLAY '"
        << c.wayland << "'";
  }
  // A Wayland connection handed over by its parent is not probed.
  const DisplayEnvironment handedOver{"wayland", "", "", "7", ""};
  EXPECT_EQ(NoDisplayReason(handedOver, FakeProbes()), "");
}

// The real probes, against displays that cannot exist.
TEST(Display, SystemProbesReportTheCause) {
  const DisplayProbes probes = SystemDisplayProbes();
  EXPECT_EQ(probes.x11("not a display"), "not a valid display name");
  EXPECT_EQ(probes.x11("/nonexistent/korvalt-test:0"), "no X server accepted the connection");
  EXPECT_EQ(probes.wayland("korvalt-test-none", ""), "XDG_RUNTIME_DIR is not set");
  EXPECT_EQ(probes.wayland("/nonexistent/korvalt-wayland", "/run"),
            "no compositor listens on /nonexistent/korvalt-wayland (No such file or directory)");
  EXPECT_EQ(probes.wayland(std::string(200, 'w'), "/run"), "the socket path is too long");
}

// The platform chosen when QT_QPA_PLATFORM is unset: X11 wherever an X
// server is named, Wayland only where nothing but a compositor is.
TEST(Display, DefaultPlatformFollowsTheSession) {
  struct Case {
    const char* display;
    const char* waylandDisplay;
    const char* waylandSocket;
    const char* platform;
  };
  const Case cases[] = {
      {":0", "", "", "xcb"},    {":0", "wayland-0", "", "xcb"},
      {":0", "", "7", "xcb"},   {"", "wayland-0", "", "wayland"},
      {"", "", "7", "wayland"}, {"", "", "", "xcb"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(DefaultPlatform(c.display, c.waylandDisplay, c.waylandSocket), c.platform)
        << "DISPLAY '" << c.display << "', WAYLAND_DISPLAY '" << c.waylandDisplay
        << "', WAYLAND_SOCKET '" << c.waylandSocket << "'";
  }
}

// QT_QPA_PLATFORM gets the default only where the user set nothing.
TEST(Display, DefaultPlatformOnlyWhenUnset) {
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto put = [](const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  };
  const char* const names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"};
  std::optional<std::string> before[std::size(names)];
  for (std::size_t i = 0; i < std::size(names); ++i) before[i] = saved(names[i]);
  struct Case {
    std::optional<std::string> platform, display, waylandDisplay;
    std::string after;
  };
  const Case cases[] = {
      {std::nullopt, ":0", std::nullopt, "xcb"},
      {"", ":0", "wayland-0", "xcb"},
      {std::nullopt, std::nullopt, "wayland-0", "wayland"},
      {"wayland", ":0", std::nullopt, "wayland"},
      {"offscreen", ":0", "wayland-0", "offscreen"},
      {"xcb", std::nullopt, "wayland-0", "xcb"},
  };
  ::unsetenv("WAYLAND_SOCKET");
  for (const Case& c : cases) {
    put("QT_QPA_PLATFORM", c.platform);
    put("DISPLAY", c.display);
    put("WAYLAND_DISPLAY", c.waylandDisplay);
    ChooseDefaultPlatform();
    const char* now = std::getenv("QT_QPA_PLATFORM");
    EXPECT_EQ(now ? std::string(now) : "(unset)", c.after)
        << "before: " << c.platform.value_or("(unset)") << ", DISPLAY "
        << c.display.value_or("(unset)") << ", WAYLAND_DISPLAY "
        << c.waylandDisplay.value_or("(unset)");
  }
  for (std::size_t i = 0; i < std::size(names); ++i) put(names[i], before[i]);
}

// Qt is handed the program's name alone, so none of its command-line
// options can reach it; with no name, the executable's file name stands in.
TEST(Application, ToolkitSeesOnlyTheProgramName) {
  ASSERT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen");
  for (const char* name : {"/usr/bin/korvalt", "", static_cast<const char*>(nullptr)}) {
    KorvaltApplication app(name);
    const QStringList expected{QString::fromUtf8(name && *name ? name : "app_shell_tests")};
    EXPECT_EQ(QCoreApplication::arguments(), expected);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
  }
}

// Once it has made the application object, the shell installs what every
// window of the process shares: Qt's own texts in Russian and the program's
// accessible interfaces (the main window a frame, though it is a dialog).
TEST(Application, InstallsWhatEveryWindowShares) {
  const std::unique_ptr<KorvaltApplication> app = CreateApplication("korvalt");
  ASSERT_NE(app, nullptr);
  EXPECT_NE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copy"));
  TfGen window;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&window);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Window);
  // The error box's value is the message as given, without the marks that
  // set the typed text apart on screen.
  const QString message =
      QString::fromUtf16(u"'\u05E9\u05DC' is not a valid floating point value.");
  ErrorBox box(QStringLiteral("Korvalt"), message, UserTextSpan{1, 2});
  box.show();
  QAccessibleInterface* boxInterface = QAccessible::queryAccessibleInterface(&box);
  ASSERT_NE(boxInterface, nullptr);
  EXPECT_EQ(boxInterface->text(QAccessible::Value), message);
}

// Only the window manager's notice of the frame around our window counts as
// its framing; every other X event leaves the centring waiting.
TEST(WindowCentring, FrameExtentsNotice) {
  constexpr std::uint32_t kWindow = 0x1200007, kAtom = 321;
  auto notify = [](std::uint8_t type, std::uint32_t window, std::uint32_t atom,
                   std::uint8_t state) {
    xcb_property_notify_event_t e{};
    e.response_type = type;
    e.window = window;
    e.atom = atom;
    e.state = state;
    return e;
  };
  struct Case {
    xcb_property_notify_event_t event;
    bool framed;
  };
  const Case cases[] = {
      {notify(XCB_PROPERTY_NOTIFY, kWindow, kAtom, XCB_PROPERTY_NEW_VALUE), true},
      {notify(XCB_PROPERTY_NOTIFY | 0x80, kWindow, kAtom, XCB_PROPERTY_NEW_VALUE), true},
      {notify(XCB_PROPERTY_NOTIFY, kWindow, kAtom, XCB_PROPERTY_DELETE), false},
      {notify(XCB_PROPERTY_NOTIFY, kWindow + 1, kAtom, XCB_PROPERTY_NEW_VALUE), false},
      {notify(XCB_PROPERTY_NOTIFY, kWindow, kAtom + 1, XCB_PROPERTY_NEW_VALUE), false},
      {notify(XCB_EXPOSE, kWindow, kAtom, XCB_PROPERTY_NEW_VALUE), false},
      {notify(XCB_CONFIGURE_NOTIFY, kWindow, kAtom, XCB_PROPERTY_NEW_VALUE), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsFrameExtentsChange(&c.event, kWindow, kAtom), c.framed)
        << "type " << int(c.event.response_type) << " window " << c.event.window << " atom "
        << c.event.atom << " state " << int(c.event.state);
  }
  const Case& framing = cases[0];
  EXPECT_FALSE(IsFrameExtentsChange(&framing.event, kWindow, 0)) << "atom unknown";
  EXPECT_FALSE(IsFrameExtentsChange(nullptr, kWindow, kAtom));
}

#ifdef KORVALT_HAS_X87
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
#endif

}  // namespace
}  // namespace korvalt
