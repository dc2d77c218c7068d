// SPDX-License-Identifier: MIT
// One character's lower case by Unicode's simple lowercase mapping.
#include <gtest/gtest.h>

#include "core/lower_case.hpp"

namespace korvalt {
namespace {

TEST(SimpleLowerCase, OneCodePointToOne) {
  const struct {
    char32_t from;
    char32_t to;
  } cases[] = {
      {U'A', U'a'},
      {U'Z', U'z'},
      {U'@', U'@'},  // just before A
      {U'[', U'['},  // just after Z
      {U'a', U'a'},
      {U'1', U'1'},
      {U'\0', U'\0'},
      {U'À', U'à'},
      {U'Þ', U'þ'},
      {U'×', U'×'},  // the sign amid the Latin-1 capitals
      {U'ß', U'ß'},
      {U'ÿ', U'ÿ'},
      {U'Ÿ', U'ÿ'},  // far from its small letter
      {U'ẞ', U'ß'},  // far from its small letter
      {U'Ā', U'ā'},  // capitals and small letters alternate
      {U'ā', U'ā'},
      {U'Į', U'į'},
      {U'I', U'i'},
      {U'İ', U'i'},  // the dotted capital's simple mapping
      {U'ı', U'ı'},
      {0x212A, U'k'},  // the Kelvin sign
      {0x2126, U'ω'},  // the Ohm sign
      {U'Ё', U'ё'},
      {U'А', U'а'},
      {U'Я', U'я'},
      {U'а', U'а'},
      {U'ё', U'ё'},
      {U'Σ', U'σ'},    // without context: no final form
      {U'ς', U'ς'},    // the final sigma stays
      {0x3A2, 0x3A2},  // unassigned, amid the Greek capitals
      {U'Ǆ', U'ǆ'},
      {U'ǅ', U'ǆ'},  // a digraph's title case
      {U'ǆ', U'ǆ'},
      {U'Ⴀ', U'ⴀ'},    // Georgian
      {U'Ꭰ', U'ꭰ'},  // Cherokee
      {U'中', U'中'},  // no case
      {U'𐐀', U'𐐨'},    // Deseret
      {U'𐐧', U'𐑏'},
      {U'𐐨', U'𐐨'},
      {U'𞤀', U'𞤢'},  // Adlam
      {U'𞤡', U'𞥃'},
      {U'𞤢', U'𞤢'},
      {0x10FFFF, 0x10FFFF},
      {0x110000, 0x110000},  // no code point
      {0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SimpleLowerCase(c.from), c.to) << std::hex << "U+" << unsigned{c.from};
  }
}

}  // namespace
}  // namespace korvalt
