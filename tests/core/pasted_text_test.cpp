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
      {u"1E\u20286", u"1E\u20286"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(PastedLine(c.clip) == c.kept) << c.clip.size() << " units";
  }
}

}  // namespace
}  // namespace korvalt
