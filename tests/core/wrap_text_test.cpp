// SPDX-License-Identifier: MIT
// Breaking a text into lines that fit a width, measured by the caller.
#include <gtest/gtest.h>

#include <string>

#include "core/wrap_text.hpp"

namespace korvalt {
namespace {

// One pixel for every unit, and for "W" three: a line is measured, never
// counted.
int Pixels(std::u16string_view text) {
  int width = 0;
  for (char16_t c : text) width += c == u'W' ? 3 : 1;
  return width;
}

struct WrapCase {
  std::u16string text;
  int width;
  std::u16string wrapped;
};

TEST(WrapToWidth, LinesThatFit) {
  const WrapCase cases[] = {
      {u"", 5, u""},
      {u"short", 5, u"short"},
      {u"one two three", 7, u"one two\nthree"},            // at the last blank that fits
      {u"one  two   three", 8, u"one  two\nthree"},        // the blanks at a break go
      {u"abcdefghij", 4, u"abcd\nefgh\nij"},               // a long word is cut
      {u"ab cdefghij kl", 4, u"ab\ncdef\nghij\nkl"},       // after the words that fit
      {u"WWab", 4, u"W\nWa\nb"},                           // measured: W is wide
      {u"first\nsecond line", 6, u"first\nsecond\nline"},  // own breaks kept
      {u"a\n\nb", 5, u"a\n\nb"},
      {u"  ab cd", 4, u"  ab\ncd"},                                 // leading blanks stay
      {u"abc", 0, u"a\nb\nc"},                                      // at least one per line
      {u"e\u0301e\u0301e\u0301", 3, u"e\u0301\ne\u0301\ne\u0301"},  // a mark stays with its letter
      {u"\U0001D465\U0001D465", 3, u"\U0001D465\n\U0001D465"},      // and a pair stays whole
  };
  for (const WrapCase& c : cases) {
    EXPECT_TRUE(WrapToWidth(c.text, Pixels, c.width) == c.wrapped)
        << "width " << c.width << ", " << c.text.size() << " units";
  }
}

TEST(WrapLines, RangesOfTheText) {
  const std::u16string text = u"ab cd\nef";
  const std::vector<TextLine> lines = WrapLines(text, Pixels, 3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].start, 0u);
  EXPECT_EQ(lines[0].length, 2u);
  EXPECT_EQ(lines[1].start, 3u);
  EXPECT_EQ(lines[1].length, 2u);
  EXPECT_EQ(lines[2].start, 6u);
  EXPECT_EQ(lines[2].length, 2u);
}

}  // namespace
}  // namespace korvalt
