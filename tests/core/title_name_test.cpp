// SPDX-License-Identifier: MIT
// The part of the program file's path that the title is made of.
#include <gtest/gtest.h>

#include <string>

#include "core/title_name.hpp"
#include "core/utf16.hpp"

namespace korvalt {
namespace {

struct TitleNameCase {
  std::string path;
  std::string name;
};

TEST(TitleName, OfTheFirst255Characters) {
  // 46 characters after the last "/" within the first 255: the folders of
  // an ordinary path fill the rest.
  const std::string folders = std::string(1, '/').append(207, 'a').append(1, '/').append(46, 'b');
  const TitleNameCase cases[] = {
      {"/usr/bin/korvalt", "korvalt"},
      {"/x.y/my.calc", "my"},
      {"/a/calc.old.exe", "calc"},
      {"/a/.hidden", ""},
      {"/a/dir/", ""},
      {"plain.exe", "plain"},
      {"", ""},
      {folders + "/" + std::string(72, 'c') + "/Calc.exe", std::string(46, 'b')},  // 337 characters
      {folders + std::string(82, 'c') + "/Calc", std::string(46, 'b')},  // cut inside a name
      {std::string(254, 'a') + "/Calc", ""},                             // the cut at the "/"
      {std::string(250, 'a') + "/Calc", "Calc"},                         // 255 exactly
      {std::string(250, 'a') + "/Calc.exe", "Calc"},
      {std::string(249, 'a') + "/Calc2.exe", "Calc2"},
  };
  for (const TitleNameCase& c : cases) {
    EXPECT_EQ(TitleName(c.path, '/'), c.name) << c.path.size() << " bytes: " << c.path;
  }
}

TEST(TitleName, CountsCharactersNotUnits) {
  // "ж" is two bytes and one unit, "𝑥" four bytes and two units: the 255
  // characters are the same in both forms.
  const std::string path = "/" + std::string(245, 'a') + "/" + "жжж𝑥𝑥𝑥жжж𝑥𝑥𝑥.exe";
  EXPECT_EQ(TitleName(path, '/'), "жжж𝑥𝑥𝑥жж");
  const std::u16string wide = Utf16FromUtf8(path);
  EXPECT_TRUE(TitleName(wide, u'/') == Utf16FromUtf8("жжж𝑥𝑥𝑥жж"));
  EXPECT_TRUE(TitleName(u"C:\\Tools\\CALC.EXE", u'\\') == u"CALC");
}

TEST(TitleOf, FirstCharacterKeptTheRestLowered) {
  const struct {
    std::string name;
    std::string title;
  } cases[] = {
      {"CALC", "Calc"},
      {"korvalt", "korvalt"},
      {"", ""},
      {"K", "K"},
      {"ÀÉÎÞ", "Àéîþ"},
      {"ГЕНЕРАТОР", "Генератор"},
      {"ЁЛКА", "Ёлка"},  // the first character is a whole sequence
      {"ЖЁЛТЫЙ", "Жёлтый"},
      {"ΛΌΓΟΣ", "Λόγοσ"},  // one character at a time: no final form
      {"Λόγος", "Λόγος"},  // the final sigma stays
      {"KİLN", "Kiln"},    // a plain i, no combining dot
      {"İI", "İi"},
      {"𐐀𐐁𐐂", "𐐀𐐩𐐪"},  // four bytes, two units
      {"A中B1", "A中b1"},
      {"\xFF"
       "AB",
       "\xFF"
       "ab"},  // a byte that is not UTF-8 stays, and counts as the first
      {"A\xC3"
       "B\xE2\x82",
       "A\xC3"
       "b\xE2\x82"},  // a cut sequence stays as it is
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TitleOf(c.name), c.title) << c.name;
    const std::u16string wide = Utf16FromUtf8(c.name);
    EXPECT_TRUE(TitleOf(wide) == Utf16FromUtf8(c.title)) << c.name;
  }
  // A lone surrogate is kept as it is, first or later.
  const std::u16string lone = {0xDC00, u'A', 0xD800, u'B'};
  EXPECT_TRUE(TitleOf(lone) == (std::u16string{0xDC00, u'a', 0xD800, u'b'}));
}

}  // namespace
}  // namespace korvalt
