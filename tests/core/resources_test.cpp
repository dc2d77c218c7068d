// SPDX-License-Identifier: MIT
// Message texts: the one "%s" filled as data, and the cut after 1023
// characters, which never splits a UTF-8 sequence.
#include "core/resources.hpp"
#include "core/utf8.hpp"
#include "tests/support/texts.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace korvalt {
namespace {

using testing::Repeat;

// The pieces one after the other. Built by appending: g++ 12 at -O3 raises a
// false -Wrestrict alarm on "literal" + std::string, which inserts in front.
std::string Joined(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (const std::string_view p : pieces) out.append(p);
  return out;
}

TEST(Resources, ConvertErrorTemplate) {
  EXPECT_EQ(LoadResourceString(kSConvertErrorTemplate), "'%s' is not a valid floating point value");
  EXPECT_EQ(LoadResourceString(1), "");
}

TEST(FormatMessageText, ArgumentIsData) {
  const std::string_view t = LoadResourceString(kSConvertErrorTemplate);
  const struct {
    std::string argument, message;
  } cases[] = {
      {"", "'' is not a valid floating point value"},
      {"5%", "'5%' is not a valid floating point value"},
      {"%s", "'%s' is not a valid floating point value"},
      {"%d%n%%", "'%d%n%%' is not a valid floating point value"},
      {std::string("a\0b", 3), std::string("'a\0b' is not a valid floating point value", 41)},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatMessageText(t, c.argument), c.message);
  EXPECT_EQ(FormatMessageText("no directive", "x"), "no directive");
  EXPECT_EQ(FormatMessageText("%s and %s", "x"), "x and %s");  // only the first is filled
}

TEST(FormatMessageText, CutAfter1023Characters) {
  const std::string_view t = LoadResourceString(kSConvertErrorTemplate);
  const std::string tail = "' is not a valid floating point value";
  // Up to 985 characters the message is whole; beyond, it is cut.
  const struct {
    std::string argument;
    std::string message;
  } cases[] = {
      {std::string(985, 'a'), Joined({"'", std::string(985, 'a'), tail})},
      {std::string(986, 'a'),
       Joined({"'", std::string(986, 'a'), tail.substr(0, tail.size() - 1)})},
      {std::string(1000, 'a'), Joined({"'", std::string(1000, 'a'), tail}).substr(0, 1023)},
      {std::string(5000, 'a'), Joined({"'", std::string(1022, 'a')})},
      // Two-byte letters: 1023 characters are 2045 bytes, never half a letter.
      {Repeat("\xd0\x96", 1100), Joined({"'", Repeat("\xd0\x96", 1022)})},
      // 984 ASCII letters and one three-byte sign, then the template.
      {Joined({std::string(984, 'a'), "\xe2\x82\xac"}),
       Joined({"'", std::string(984, 'a'), "\xe2\x82\xac", tail})},
      {Joined({std::string(1021, 'a'), "\xf0\x9f\x98\x80", "b"}),
       Joined({"'", std::string(1021, 'a'), "\xf0\x9f\x98\x80"})},
  };
  for (const auto& c : cases) {
    const std::string m = FormatMessageText(t, c.argument);
    EXPECT_EQ(m, c.message) << c.argument.size() << " bytes";
  }
  EXPECT_EQ(FormatMessageText(t, std::string(1000, 'a')).size(), 1023u);
}

TEST(CutToChars, CountsSequencesAndInvalidBytes) {
  const struct {
    std::string text;
    std::size_t maxChars;
    std::string kept;
  } cases[] = {
      {"abc", 2, "ab"},
      {"abc", 5, "abc"},
      {"", 3, ""},
      {"abc", 0, ""},
      {"\xd0\x96\xd0\x96", 1, "\xd0\x96"},
      {"a\xe2\x82\xac"
       "b",
       2, "a\xe2\x82\xac"},
      {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80", 1, "\xf0\x9f\x98\x80"},
      // Bytes that start no valid sequence count as one character each.
      {"\x80\x80\x80", 2, "\x80\x80"},
      {"\xff\xfe"
       "a",
       2, "\xff\xfe"},
      {"\xc0\x80"
       "a",
       2, "\xc0\x80"},  // overlong NUL: two characters
      {"\xe0\x80\x80"
       "a",
       3, "\xe0\x80\x80"},  // overlong three-byte form
      {"\xed\xa0\x80"
       "a",
       3, "\xed\xa0\x80"},                  // a surrogate
      {"\xf4\x90\x80\x80", 2, "\xf4\x90"},  // above U+10FFFF
      {"\xd0"
       "a",
       1, "\xd0"},                // lead byte without its follower
      {"a\xe2\x82", 2, "a\xe2"},  // sequence cut short at the end
      {"\xe2\x82\xac\xe2\x82", 2, "\xe2\x82\xac\xe2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CutToChars(c.text, c.maxChars), c.kept) << c.text << " / " << c.maxChars;
  }
}

}  // namespace
}  // namespace korvalt
