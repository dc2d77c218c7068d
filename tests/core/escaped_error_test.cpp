// SPDX-License-Identifier: MIT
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

// Which box an error gets, how the report names its class, and the box's
// text; the caption is the title for the error box.
TEST(ClassifyEscapedError, WhichBoxAndItsText) {
  const ReportSource source{"Korvalt", "korvalt.exe", 0x1A2B};
  const std::string report = " in module korvalt.exe at 00001A2B.\n";
  const struct {
    std::exception_ptr error;
    ErrorShown shown;
    std::string className;
    std::string text;
  } cases[] = {
      {std::make_exception_ptr(EAbort("stop")), ErrorShown::kNothing, "EAbort", ""},
      {std::make_exception_ptr(EOwnAbort("")), ErrorShown::kNothing, "EOwnAbort", ""},
      {std::make_exception_ptr(EConvertError("'x'" + kValue)), ErrorShown::kErrorBox,
       "EConvertError", "'x'" + kValue + "."},
      {std::make_exception_ptr(EOwnConvertError("bad")), ErrorShown::kErrorBox, "EOwnConvertError",
       "bad."},
      {std::make_exception_ptr(EOverflow("Floating point overflow")), ErrorShown::kErrorBox,
       "EOverflow", "Floating point overflow."},
      {std::make_exception_ptr(Exception("ends.")), ErrorShown::kErrorBox, "Exception", "ends.."},
      {std::make_exception_ptr(std::bad_alloc()), ErrorShown::kApplicationError, "std::bad_alloc",
       "Exception std::bad_alloc" + report},
      {std::make_exception_ptr(std::runtime_error("disk full")), ErrorShown::kApplicationError,
       "std::runtime_error", "Exception std::runtime_error" + report},
      {std::make_exception_ptr(42), ErrorShown::kApplicationError, "int", "Exception int" + report},
  };
  for (const auto& c : cases) {
    const EscapedError e = ClassifyEscapedError(c.error, source);
    EXPECT_EQ(e.shown, c.shown) << c.className;
    EXPECT_EQ(e.className, c.className);
    EXPECT_EQ(e.text, c.text) << c.className;
    const char* caption = c.shown == ErrorShown::kErrorBox           ? "Korvalt"
                          : c.shown == ErrorShown::kApplicationError ? "Application Error"
                                                                     : "";
    EXPECT_EQ(e.caption, caption) << c.className;
  }
  // The silent error keeps its message, though nothing shows it.
  EXPECT_EQ(ClassifyEscapedError(std::make_exception_ptr(EAbort("stop")), source).message, "stop");
}

// The typed text of a conversion error, in UTF-8 bytes and in UTF-16 units
// of the box's text; no other error has one.
TEST(ClassifyEscapedError, TheTypedPartInBytesAndUnits) {
  const std::string cut = "'" + std::string(1021, '7');  // a message cut to 1022 characters
  const struct {
    std::exception_ptr error;
    UserTextSpan bytes;
    UserTextSpan units;
  } cases[] = {
      {std::make_exception_ptr(EConvertError("'abc'" + kValue)), {1, 3}, {1, 3}},
      {std::make_exception_ptr(EConvertError("''" + kValue)), {1, 0}, {1, 0}},
      // Cyrillic: two bytes a unit.
      {std::make_exception_ptr(EConvertError("'абв'" + kValue)), {1, 6}, {1, 3}},
      // A byte-order mark is the user's like any other character.
      {std::make_exception_ptr(EConvertError("'\xEF\xBB\xBF"
                                             "5'" +
                                             kValue)),
       {1, 4},
       {1, 2}},
      // Beyond 16 bits: four bytes, two units.
      {std::make_exception_ptr(EConvertError("'\xF0\x9D\x91\xA5"
                                             "5'" +
                                             kValue)),
       {1, 5},
       {1, 3}},
      // A byte that is no UTF-8 is one unit.
      {std::make_exception_ptr(EConvertError("'\xFF\xC3"
                                             "5'" +
                                             kValue)),
       {1, 3},
       {1, 3}},
      {std::make_exception_ptr(EConvertError("'a'b'" + kValue)), {1, 3}, {1, 3}},
      // Cut short: the typed part runs up to the dot.
      {std::make_exception_ptr(EConvertError(cut)), {1, 1021}, {1, 1021}},
      {std::make_exception_ptr(EOwnConvertError("'x'" + kValue)), {1, 1}, {1, 1}},
      {std::make_exception_ptr(EConvertError("bad")), {}, {}},
      {std::make_exception_ptr(EOverflow("'abc'" + kValue)), {}, {}},
      {std::make_exception_ptr(Exception("'abc'" + kValue)), {}, {}},
  };
  for (const auto& c : cases) {
    const EscapedError e = ClassifyEscapedError(c.error, {"Korvalt", "k", 0});
    EXPECT_EQ(e.userBytes.start, c.bytes.start) << e.text;
    EXPECT_EQ(e.userBytes.length, c.bytes.length) << e.text;
    EXPECT_EQ(e.userUnits.start, c.units.start) << e.text;
    EXPECT_EQ(e.userUnits.length, c.units.length) << e.text;
    // The two spans mark the same characters.
    const std::string bytes = e.text.substr(e.userBytes.start, e.userBytes.length);
    EXPECT_TRUE(Utf16FromUtf8(bytes) ==
                Utf16FromUtf8(e.text).substr(e.userUnits.start, e.userUnits.length))
        << e.text;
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
