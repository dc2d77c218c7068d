// SPDX-License-Identifier: MIT
// The decimal separator read from the locale the environment names, without
// touching the C library's global locale.
#include "core/number_settings.hpp"

#include <locale.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace korvalt {
namespace {

// Sets LC_ALL, LC_NUMERIC and LANG for one test and puts them back after.
class LocaleEnvironment : public ::testing::Test {
 protected:
  // The loops here and in Set pair this order with saved_ and values by index, so a new name must
  // be added to all three and to the bound of 3.
  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const char* v = getenv(kNames[i]);
      // The text is copied because a later setenv may invalidate getenv's pointer; nullopt keeps
      // an unset variable apart from one set to "".
      saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    // With nullptr setlocale only reports the current locale, and the std::string keeps that name
    // past later setlocale calls.
    globalBefore_ = setlocale(LC_ALL, nullptr);
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      if (saved_[i]) {
        setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
    // numberSettings outlives the test, so the '?' or ',' a case leaves there must not reach the
    // next one.
    numberSettings.decimalSeparator = '.';
  }
  // nullptr unsets the variable.
  static void Set(const char* lcAll, const char* lcNumeric, const char* lang) {
    const char* values[] = {lcAll, lcNumeric, lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i]) {
        setenv(kNames[i], values[i], 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }

  std::optional<std::string> saved_[3];
  std::string globalBefore_;
};

TEST_F(LocaleEnvironment, SeparatorOfTheEnvironmentsLocale) {
  const struct {
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    char separator;
  } cases[] = {
      {"ru_RU.UTF-8", nullptr, nullptr, ','},
      {"ru_RU.CP1251", nullptr, nullptr, ','},
      {"C", nullptr, nullptr, '.'},
      {"en_US.UTF-8", nullptr, nullptr, '.'},
      {"de_DE.UTF-8", nullptr, nullptr, ','},
      {"xx_YY.UTF-8", nullptr, nullptr, '.'},  // unknown locale
      {"ps_AF.UTF-8", nullptr, nullptr, '.'},  // two-byte separator does not fit
      {nullptr, nullptr, nullptr, '.'},
      // LC_ALL wins over LC_NUMERIC, which wins over LANG.
      {nullptr, "ru_RU.UTF-8", "en_US.UTF-8", ','},
      {nullptr, nullptr, "ru_RU.UTF-8", ','},
      {nullptr, "C", "ru_RU.UTF-8", '.'},
      {"en_US.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", '.'},
  };
  for (const auto& c : cases) {
    // Setting or unsetting all three on each pass keeps a row free of the previous row's values
    // and of the caller's shell.
    Set(c.lcAll, c.lcNumeric, c.lang);
    // No row expects '?', so a load that stores nothing fails even where '.' is expected.
    numberSettings.decimalSeparator = '?';
    LoadNumberSettings();
    EXPECT_EQ(numberSettings.decimalSeparator, c.separator)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcNumeric ? c.lcNumeric : "-") << " "
        << (c.lang ? c.lang : "-");
    EXPECT_EQ(setlocale(LC_ALL, nullptr), globalBefore_);
  }
}

// Asked by name, xx_YY and ps_AF give nullopt, where LoadNumberSettings above ends with '.'; "C"
// gives a real '.', so the two outcomes stay distinct.
TEST_F(LocaleEnvironment, NamedLocales) {
  EXPECT_EQ(LocaleDecimalSeparator("ru_RU.UTF-8"), std::optional<char>(','));
  EXPECT_EQ(LocaleDecimalSeparator("C"), std::optional<char>('.'));
  EXPECT_EQ(LocaleDecimalSeparator("xx_YY.UTF-8"), std::nullopt);
  EXPECT_EQ(LocaleDecimalSeparator("ps_AF.UTF-8"), std::nullopt);
  EXPECT_EQ(setlocale(LC_ALL, nullptr), globalBefore_);
}

}  // namespace
}  // namespace korvalt
