// The typed text of a message kept apart by directional isolates: every
// character stays, and the isolates balance whatever the text holds.
#include <gtest/gtest.h>

#include <QString>

#include "app/box_text.hpp"

namespace korvalt {
namespace {

// Visible stand-ins for the isolate controls: < > for ours around the
// typed text (FSI, PDI), L R for the text's own LRI and RLI; ^ for an RLO,
// | for a paragraph separator.
QString Spell(const QString& text) {
  QString out;
  for (QChar c : text) {
    switch (c.unicode()) {
      case 0x2066: out += 'L'; break;
      case 0x2067: out += 'R'; break;
      case 0x2068: out += '<'; break;
      case 0x2069: out += '>'; break;
      case 0x202E: out += '^'; break;
      case 0x2029: out += '|'; break;
      default: out += c;
    }
  }
  return out;
}

QString Unspell(const char* spelled) {
  QString out;
  for (const char* p = spelled; *p; ++p) {
    switch (*p) {
      case 'L': out += QChar(0x2066); break;
      case 'R': out += QChar(0x2067); break;
      case '<': out += QChar(0x2068); break;
      case '>': out += QChar(0x2069); break;
      case '^': out += QChar(0x202E); break;
      case '|': out += QChar(0x2029); break;
      default: out += QLatin1Char(*p);
    }
  }
  return out;
}

struct IsolateCase {
  const char* typed;  // spelled as above
  const char* shown;  // the message 'typed'. as shown
};

TEST(IsolateUserText, BalancedAroundTheTypedText) {
  const IsolateCase cases[] = {
      {"abc", "'<abc>'."},    {"12^", "'<12^>'."},
      {"R12", "'<R12>>'."},                             // an isolate left open is closed first
      {">^12", "'<<>^12>'."},                           // a stray end gets an opening of its own
      {"LRx>", "'<LRx>>>'."}, {"a|^b", "'<a>|<^b>'."},  // each paragraph isolated on its own
      {"|", "'<>|<>'."},
  };
  for (const IsolateCase& c : cases) {
    const QString typed = Unspell(c.typed);
    const QString message = "'" + typed + "'.";
    const QString shown = IsolateUserText(message, {1, typed.size()});
    EXPECT_EQ(Spell(shown), QString::fromLatin1(c.shown)) << c.typed;
  }
}

TEST(IsolateUserText, EmptyOrOutOfRangeSpans) {
  const QString message = "'' is not a valid floating point value.";
  EXPECT_EQ(IsolateUserText(message, {1, 0}), message);
  EXPECT_EQ(IsolateUserText(message, {}), message);
  // A span past the end is cut to the message.
  EXPECT_EQ(Spell(IsolateUserText("'ab", {1, 10})), QString("'<ab>"));
}

}  // namespace
}  // namespace korvalt
