// SPDX-License-Identifier: MIT
// What Ctrl+C in an error box copies.
#include <gtest/gtest.h>

#include <string>

#include "core/box_copy_text.hpp"

namespace korvalt {
namespace {

TEST(BoxCopyText, CaptionMessageAndButtonsBetweenDashes) {
  const std::u16string dashes = u"---------------------------";
  // The message passes through untouched: its U+202E mark stays and its bare \n does not become
  // the \r\n used between parts.
  EXPECT_TRUE(BoxCopyText(u"Calc", u"'\u202Eab' is bad.\nx", {u"OK"}, u"\r\n") ==
              dashes + u"\r\nCalc\r\n" + dashes + u"\r\n'\u202Eab' is bad.\nx\r\n" + dashes +
                  u"\r\nOK   \r\n" + dashes + u"\r\n");
  // An empty caption or message still takes its own line, and three spaces follow each button, the
  // last included.
  EXPECT_TRUE(BoxCopyText(u"", u"", {u"A", u"B"}, u"\n") ==
              dashes + u"\n\n" + dashes + u"\n\n" + dashes + u"\nA   B   \n" + dashes + u"\n");
}

}  // namespace
}  // namespace korvalt
