// What the user gets for an escaped error, in every edition.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/errors.hpp"
#include "core/escaped_error.hpp"
#include "core/utf16.hpp"

namespace korvalt {
namespace {

KORVALT_ERROR_CLASS(EOwnAbort, EAbort);
KORVALT_ERROR_CLASS(EOwnConvertError, EConvertError);

const std::string kValue = " is not a valid floating point value";

struct ClassifyCase {
  const char* what;
  std::exception_ptr error;
  ErrorShown shown;
  std::string caption;
  std::string text;
  UserTextSpan userBytes;
  UserTextSpan userUnits;
};

TEST(ClassifyEscapedError, BoxCaptionTextAndTheUsersPart) {
  const ReportSource source{"Korvalt", "korvalt.exe", 0x1A2B};
  const std::string fatal = "Exception ";
  const std::string at = " in module korvalt.exe at 00001A2B.\n";
  const std::string cut = "'" + std::string(1021, '7');  // a message cut to 1022 characters
  const ClassifyCase cases[] = {
      {"silent", std::make_exception_ptr(EAbort("stop")), ErrorShown::kNothing, "", "", {}, {}},
      {"derived from the silent one",
       std::make_exception_ptr(EOwnAbort("")),
       ErrorShown::kNothing,
       "",
       "",
       {},
       {}},
      {"ASCII",
       std::make_exception_ptr(EConvertError("'abc'" + kValue)),
       ErrorShown::kErrorBox,
       "Korvalt",
       "'abc'" + kValue + ".",
       {1, 3},
       {1, 3}},
      {"empty",
       std::make_exception_ptr(EConvertError("''" + kValue)),
       ErrorShown::kErrorBox,
       "Korvalt",
       "''" + kValue + ".",
       {1, 0},
       {1, 0}},
      {"Cyrillic: two bytes a unit",
       std::make_exception_ptr(EConvertError("'абв'" + kValue)),
       ErrorShown::kErrorBox,
       "Korvalt",
       "'абв'" + kValue + ".",
       {1, 6},
       {1, 3}},
      {"a byte-order mark stays the user's",
       std::make_exception_ptr(EConvertError("'\xEF\xBB\xBF"
                                             "5'" +
                                             kValue)),
       ErrorShown::kErrorBox,
       "Korvalt",
       "'\xEF\xBB\xBF"
       "5'" +
           kValue + ".",
       {1, 4},
       {1, 2}},
      {"beyond 16 bits: four bytes, two units",
       std::make_exception_ptr(EConvertError("'\xF0\x9D\x91\xA5"
                                             "5'" +
                                             kValue)),
       ErrorShown::kErrorBox,
       "Korvalt",
       "'\xF0\x9D\x91\xA5"
       "5'" +
           kValue + ".",
       {1, 5},
       {1, 3}},
      {"a byte that is no UTF-8 is one unit",
       std::make_exception_ptr(EConvertError("'\xFF\xC3"
                                             "5'" +
                                             kValue)),
       ErrorShown::kErrorBox,
       "Korvalt",
       "'\xFF\xC3"
       "5'" +
           kValue + ".",
       {1, 3},
       {1, 3}},
      {"a quote inside the typed text",
       std::make_exception_ptr(EConvertError("'a'b'" + kValue)),
       ErrorShown::kErrorBox,
       "Korvalt",
       "'a'b'" + kValue + ".",
       {1, 3},
       {1, 3}},
      {"cut short: the user's part runs to the dot",
       std::make_exception_ptr(EConvertError(cut)),
       ErrorShown::kErrorBox,
       "Korvalt",
       cut + ".",
       {1, 1021},
       {1, 1021}},
      {"a derived conversion error",
       std::make_exception_ptr(EOwnConvertError("'x'" + kValue)),
       ErrorShown::kErrorBox,
       "Korvalt",
       "'x'" + kValue + ".",
       {1, 1},
       {1, 1}},
      {"a conversion error of another form",
       std::make_exception_ptr(EConvertError("bad")),
       ErrorShown::kErrorBox,
       "Korvalt",
       "bad.",
       {},
       {}},
      {"overflow",
       std::make_exception_ptr(EOverflow("Floating point overflow")),
       ErrorShown::kErrorBox,
       "Korvalt",
       "Floating point overflow.",
       {},
       {}},
      {"only a conversion error has the user's text",
       std::make_exception_ptr(EOverflow("'abc'" + kValue)),
       ErrorShown::kErrorBox,
       "Korvalt",
       "'abc'" + kValue + ".",
       {},
       {}},
      {"the program's own, any class",
       std::make_exception_ptr(Exception("ends.")),
       ErrorShown::kErrorBox,
       "Korvalt",
       "ends..",
       {},
       {}},
      {"out of memory",
       std::make_exception_ptr(std::bad_alloc()),
       ErrorShown::kApplicationError,
       "Application Error",
       fatal + "std::bad_alloc" + at,
       {},
       {}},
      {"a library's error",
       std::make_exception_ptr(std::runtime_error("disk full")),
       ErrorShown::kApplicationError,
       "Application Error",
       fatal + "std::runtime_error" + at,
       {},
       {}},
      {"not an exception at all",
       std::make_exception_ptr(42),
       ErrorShown::kApplicationError,
       "Application Error",
       fatal + "int" + at,
       {},
       {}},
  };
  for (const ClassifyCase& c : cases) {
    const EscapedError e = ClassifyEscapedError(c.error, source);
    EXPECT_EQ(e.shown, c.shown) << c.what;
    EXPECT_EQ(e.caption, c.caption) << c.what;
    EXPECT_EQ(e.text, c.text) << c.what;
    EXPECT_EQ(e.userBytes.start, c.userBytes.start) << c.what;
    EXPECT_EQ(e.userBytes.length, c.userBytes.length) << c.what;
    EXPECT_EQ(e.userUnits.start, c.userUnits.start) << c.what;
    EXPECT_EQ(e.userUnits.length, c.userUnits.length) << c.what;
    // The two spans mark the same characters.
    const std::string bytes = e.text.substr(e.userBytes.start, e.userBytes.length);
    EXPECT_TRUE(Utf16FromUtf8(bytes) ==
                Utf16FromUtf8(e.text).substr(e.userUnits.start, e.userUnits.length))
        << c.what;
  }
}

TEST(ClassifyEscapedError, NamesTheClassAndKeepsTheMessage) {
  const struct {
    std::exception_ptr error;
    const char* className;
    const char* message;
  } cases[] = {
      {std::make_exception_ptr(EAbort("stop")), "EAbort", "stop"},
      {std::make_exception_ptr(EConvertError("'x'")), "EConvertError", "'x'"},
      {std::make_exception_ptr(EOverflow("Floating point overflow")), "EOverflow",
       "Floating point overflow"},
      {std::make_exception_ptr(std::bad_alloc()), "std::bad_alloc", ""},
  };
  for (const auto& c : cases) {
    const EscapedError e = ClassifyEscapedError(c.error, {});
    EXPECT_EQ(e.className, c.className);
    EXPECT_EQ(e.message, c.message) << c.className;
  }
}

// The report names the module by its first 63 characters, at offset 0 when
// the place is not known, and an empty title stays an empty caption.
TEST(ClassifyEscapedError, ReportOfAnUnknownPlace) {
  const std::string longName = std::string(62, 'k') + "ГД.html";
  const EscapedError fatal =
      ClassifyEscapedError(std::make_exception_ptr(std::bad_alloc()), {"", longName, std::nullopt});
  EXPECT_EQ(fatal.text,
            "Exception std::bad_alloc in module " + std::string(62, 'k') + "Г at 00000000.\n");
  const EscapedError box =
      ClassifyEscapedError(std::make_exception_ptr(EOverflow("Floating point overflow")), {});
  EXPECT_EQ(box.caption, "");
}

TEST(ClassifyForeignError, AlwaysTheReportWithoutAMessage) {
  const std::string longName = std::string(62, 'k') + "ГД.html";
  const struct {
    std::string className;
    std::string module;
    std::string text;
  } cases[] = {
      {"TypeError", "korvalt.html", "Exception TypeError in module korvalt.html at 00000000.\n"},
      {"", "k", "Exception  in module k at 00000000.\n"},
      {"RangeError", longName,
       "Exception RangeError in module " + std::string(62, 'k') + "Г at 00000000.\n"},
  };
  for (const auto& c : cases) {
    const EscapedError e = ClassifyForeignError(c.className, {"Korvalt", c.module, std::nullopt});
    EXPECT_EQ(e.shown, ErrorShown::kApplicationError) << c.className;
    EXPECT_EQ(e.caption, "Application Error") << c.className;
    EXPECT_EQ(e.className, c.className);
    EXPECT_EQ(e.message, "") << c.className;
    EXPECT_EQ(e.text, c.text) << c.className;
  }
}

TEST(CopyTextOf, TheBoxAsShown) {
  const std::u16string dashes(27, u'-');
  const EscapedError box =
      ClassifyEscapedError(std::make_exception_ptr(EConvertError("'\xEF\xBB\xBF"
                                                                 "5'" +
                                                                 kValue)),
                           {"Korvalt", "k", 0});
  EXPECT_TRUE(CopyTextOf(box, {u"OK"}, u"\n") == dashes + u"\nKorvalt\n" + dashes +
                                                     u"\n'\uFEFF5' is not a valid floating point "
                                                     u"value.\n" +
                                                     dashes + u"\nOK   \n" + dashes + u"\n");
  const EscapedError fatal =
      ClassifyEscapedError(std::make_exception_ptr(std::bad_alloc()), {"Korvalt", "k", 0x10});
  EXPECT_TRUE(CopyTextOf(fatal, {u"OK"}, u"\r\n") ==
              dashes + u"\r\nApplication Error\r\n" + dashes +
                  u"\r\nException std::bad_alloc in module k at 00000010.\n\r\n" + dashes +
                  u"\r\nOK   \r\n" + dashes + u"\r\n");
}

}  // namespace
}  // namespace korvalt
