// SPDX-License-Identifier: MIT
// The decimal separator read from Windows' regional settings.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/number_settings.hpp"

namespace korvalt {
namespace {

class WindowsLocale : public ::testing::Test {
 protected:
  void TearDown() override { numberSettings.decimalSeparator = '.'; }
};

TEST_F(WindowsLocale, NamedLocales) {
  const struct {
    const char* name;
    std::optional<char> separator;
  } cases[] = {
      {"ru-RU", ','},
      {"de-DE", ','},
      {"en-US", '.'},
      {"ja-JP", '.'},
      {"xx-YY-not-a-locale", std::nullopt},
      {"\xD1\x80\xD1\x83", std::nullopt},  // not ASCII: no locale name
      {"0123456789012345678901234567890123456789012345678901234567890123456789012345678901234"
       "56789",
       std::nullopt},  // longer than any locale name
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocaleDecimalSeparator(c.name), c.separator) << c.name;
  }
}

// The program's separator is the system default locale's one character, or
// "." where that is not a single ASCII character.
TEST_F(WindowsLocale, LoadTakesTheSystemDefaultLocale) {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  ASSERT_GT(GetSystemDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH), 0);
  wchar_t sep[8] = {};
  const int written = GetLocaleInfoEx(name, LOCALE_SDECIMAL, sep, 8);
  const char expected =
      written == 2 && sep[0] > 0 && sep[0] < 0x80 ? static_cast<char>(sep[0]) : '.';
  numberSettings.decimalSeparator = '?';
  LoadNumberSettings();
  EXPECT_EQ(numberSettings.decimalSeparator, expected);
  EXPECT_EQ(LocaleDecimalSeparator(""), std::optional<char>(expected));
}

// The run under a Russian system locale (the test command sets it through
// the environment it gives Wine) must see its ",": KORVALT_EXPECT_SEPARATOR
// names the separator the caller set up, so a separator silently falling
// back to "." is caught.
TEST_F(WindowsLocale, SeparatorTheCallerSetUp) {
  char expected[8] = {};
  const DWORD n = GetEnvironmentVariableA("KORVALT_EXPECT_SEPARATOR", expected, sizeof expected);
  if (n != 1) GTEST_SKIP() << "KORVALT_EXPECT_SEPARATOR is not set";
  LoadNumberSettings();
  EXPECT_EQ(numberSettings.decimalSeparator, expected[0]);
}

}  // namespace
}  // namespace korvalt
