// SPDX-License-Identifier: MIT
// The typed text of a message kept from reordering the rest: every
// character stays, what the text leaves open is closed, and each paragraph
// that holds typed text reads left to right.
#include <gtest/gtest.h>

#include <string>

#include "core/shown_message.hpp"
#include "core/utf16.hpp"

namespace korvalt {
namespace {

// Visible stand-ins for the directional controls: L R < for LRI, RLI and
// FSI, > for PDI; ( for LRE, ^ for RLO, ) for PDF; | for a paragraph
// separator, ~ for a left-to-right mark.
struct Stand {
  char spelled;
  char16_t unit;
};
constexpr Stand kStands[] = {{'L', 0x2066}, {'R', 0x2067}, {'<', 0x2068},
                             {'>', 0x2069}, {'(', 0x202A}, {'^', 0x202E},
                             {')', 0x202C}, {'|', 0x2029}, {'~', 0x200E}};

std::string Spell(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    char spelled = c < 0x80 ? static_cast<char>(c) : '?';
    for (const Stand& s : kStands)
      if (s.unit == c) spelled = s.spelled;
    out += spelled;
  }
  return out;
}

std::u16string Unspell(std::string_view spelled) {
  std::u16string out;
  for (char c : spelled) {
    char16_t unit = static_cast<unsigned char>(c);
    for (const Stand& s : kStands)
      if (s.spelled == c) unit = s.unit;
    out += unit;
  }
  return out;
}

struct CloseCase {
  const char* typed;  // spelled as above
  const char* shown;  // the message 'typed'. as shown
};

TEST(CloseUserText, EndsWhatTheTypedTextLeavesOpen) {
  const CloseCase cases[] = {
      {"abc", "'abc'."},     {"12^", "'12^)'."},        // an override
      {"R12", "'R12>'."},                               // an isolate
      {"(^x", "'(^x))'."},                              // innermost first
      {"L^x", "'L^x)>'."},   {"R^x>y^", "'R^x>y^)'."},  // a PDI ends the embeddings in its isolate
      {"R)x", "'R)x>'."},     // a PDF in an isolate ends nothing outside it
      {"^a)b)", "'^a)b)'."},  // closed by the text itself; a stray end does nothing
      {">^12", "'>^12)'."},   // so does a stray PDI
      {"<L>x", "'<L>x>'."},  {"^a|^b", "'^a)|^b)'."},  // each paragraph closed on its own
      {"^|", "'^)|'."},
  };
  for (const CloseCase& c : cases) {
    const std::u16string typed = Unspell(c.typed);
    const std::u16string message = u"'" + typed + u"'.";
    const std::u16string shown = CloseUserText(message, {1, typed.size()});
    EXPECT_EQ(Spell(shown), c.shown) << c.typed;
  }
}

TEST(CloseUserText, EmptyOrOutOfRangeSpans) {
  const std::u16string message = u"'' is not a valid floating point value.";
  EXPECT_EQ(CloseUserText(message, {1, 0}), message);
  EXPECT_EQ(CloseUserText(message, {}), message);
  // A span past the end is cut to the message.
  EXPECT_EQ(Spell(CloseUserText(Unspell("'a^b"), {1, 10})), "'a^b)");
}

// One pixel for every unit: a line of at most `width` units.
int Units(std::u16string_view text) { return static_cast<int>(text.size()); }

struct ShownCase {
  const char* message;  // spelled; the typed text is between the first two quotes
  int width;
  const char* shown;
};

TEST(ShownMessage, EveryParagraphWithTypedTextReadsLeftToRight) {
  const ShownCase cases[] = {
      {"'^abc' is bad.", 100, "~'^abc)' is bad."},
      {"'' is bad.", 100, "'' is bad."},  // nothing typed: shown as it is
      {"'a|^b' is bad.", 100, "~'a|~^b)' is bad."},
      // Broken inside the typed text: each line closes its own part, and a
      // line whose part cannot reorder anything is left as it is.
      {"'^abcdefg' is bad.", 5, "~'^abc)\ndefg'\nis\nbad."},
      {"'abcd^efg' is bad.", 5, "'abcd\n~^efg)'\nis\nbad."},
      {"'^ab^cdefg' is bad.", 6, "~'^ab^c))\ndefg'\nis\nbad."},
      // A line the typed text does not reach is left as it is.
      {"'^a' is a very bad text", 8, "~'^a)' is\na very\nbad text"},
      // A text that cannot reorder anything is shown as it is.
      {"'abc' is bad.", 100, "'abc' is bad."},
      {"'abcdefgh' is bad.", 5, "'abcd\nefgh'\nis\nbad."},
  };
  for (const ShownCase& c : cases) {
    const std::u16string message = Unspell(c.message);
    const std::size_t close = message.find(u'\'', 1);
    const UserTextSpan user{1, close - 1};
    EXPECT_EQ(Spell(ShownMessage(message, user, Units, c.width)), c.shown) << c.message;
  }
}

// A box that breaks long lines itself is given the message's own lines
// only, each marked as a box of any width marks it.
TEST(ShownMessage, UnwrappedKeepsTheMessagesOwnLines) {
  const struct {
    const char* message;  // spelled; the typed text is between the first two quotes
    const char* shown;
  } cases[] = {
      {"'^abcdefg' is a very bad text.", "~'^abcdefg)' is a very bad text."},
      {"'abc' is bad.", "'abc' is bad."},
      {"'a\n^b' is bad.", "'a\n~^b)' is bad."},
      {"'^a\nb' is\nbad.", "~'^a)\nb' is\nbad."},
      {"'a|^b' is bad.", "~'a|~^b)' is bad."},
      {"\n'^a'\n", "\n~'^a)'\n"},
  };
  for (const auto& c : cases) {
    const std::u16string message = Unspell(c.message);
    const std::size_t open = message.find(u'\'');
    const UserTextSpan user{open + 1, message.find(u'\'', open + 1) - open - 1};
    EXPECT_EQ(Spell(ShownMessage(message, user)), c.shown) << c.message;
    EXPECT_EQ(ShownMessage(message, user), ShownMessage(message, user, Units, 1000)) << c.message;
  }
}

// Right-to-left letters, in 16 bits and beyond, and every directional
// control mark the typed text; others leave it as it is.
TEST(ShownMessage, MarksOnlyTextThatCanReorder) {
  const struct {
    std::u16string typed;
    bool marked;
  } cases[] = {
      {u"\u05E9\u05DC\u05D5\u05DD", true},  // Hebrew
      {u"\u0633\u0644\u0627\u0645", true},  // Arabic
      {u"5 \u05D0", true},
      {u"\U00010900", true},  // Phoenician
      {u"\U0001E900", true},  // Adlam
      {u"\u200F", true},
      {u"\u202A", true},
      {u"\u202E", true},
      {u"\u2066", true},
      {u"\u2069", true},
      {u"\u061C", true},
      {u"abc", false},
      {u"\u0436", false},
      {u"\uFEFF5", false},
      {u"\u200E", false},
      {u"\U0001D465", false},
  };
  for (const auto& c : cases) {
    const std::u16string message = u"'" + c.typed + u"' is bad.";
    const std::u16string shown = ShownMessage(message, {1, c.typed.size()}, Units, 1000);
    EXPECT_EQ(shown != message, c.marked) << Spell(message);
  }
}

TEST(ConversionArgument, TheTextBetweenTheTemplatesParts) {
  const struct {
    std::u16string message;
    UserTextSpan span;
  } cases[] = {
      {u"'abc' is not a valid floating point value", {1, 3}},
      {u"'' is not a valid floating point value", {1, 0}},
      {u"'a' is not a valid floating point value' is not a valid floating point value", {1, 38}},
      {u"'" + std::u16string(1022, u'7'), {1, 1022}},  // cut short: the typed text to the end
      {u"Floating point overflow", {0, 0}},
  };
  for (const auto& c : cases) {
    const UserTextSpan span = ConversionArgument(c.message);
    EXPECT_EQ(span.start, c.span.start) << Spell(c.message);
    EXPECT_EQ(span.length, c.span.length) << Spell(c.message);
  }
}

}  // namespace
}  // namespace korvalt
