// SPDX-License-Identifier: MIT
// What a paste puts into a single-line box.
#include <gtest/gtest.h>

#include <string>

#include "core/pasted_text.hpp"

namespace korvalt {
namespace {

TEST(PastedLine, UpToTheFirstLineBreakOrNul) {
  const struct {
    std::u16string clip;
    std::u16string kept;
  } cases[] = {
      {u"5\n6", u"5"},
      {u"5\nabc", u"5"},
      {u"\n5", u""},
      {std::u16string(u"5\0"
                      u"6",
                      3),
       u"5"},
      {std::u16string(u"\0"
                      u"5",
                      2),
       u""},
      {u"\uFEFF5", u"\uFEFF5"},  // a byte-order mark is a character like any other
      {u"5\r\n6", u"5"},
      {u"5\r6", u"5"},
      {u" 5\t", u" 5\t"},  // blanks are the parser's to trim
      {u"", u""},
      {u"1E\u20286", u"1E"},  // the line separator ends a line like LF
      {u"5\u20296", u"5"},    // and so does the paragraph separator
      {u"\u20285", u""},
      {u"5\u200E6", u"5\u200E6"},  // a directional mark is no line break
      {u"5\u00856", u"5\u00856"},  // other controls are kept for the parser to refuse
      {u"5\v6\f7\u001C8", u"5\v6\f7\u001C8"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(PastedLine(c.clip) == c.kept) << c.clip.size() << " units";
  }
}

}  // namespace
}  // namespace korvalt
