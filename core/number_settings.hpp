// SPDX-License-Identifier: MIT
#pragma once
// The regional number settings shared by parsing and formatting.
#include <optional>

namespace korvalt {

struct NumberSettings {
  char decimalSeparator = '.';
};

// The one instance of the program. Written once at start-up by
// LoadNumberSettings (tests may set it directly), read by the conversions.
extern NumberSettings numberSettings;

// Fills numberSettings from the locale that the process environment selects
// for numbers (LC_ALL, LC_NUMERIC, LANG, resolved as setlocale(LC_NUMERIC, "")
// would resolve them), without changing the C library's global locale; on
// Windows from the system's default locale. A separator that is not exactly
// one byte, or a locale that cannot be loaded, gives ".". Cannot fail.
void LoadNumberSettings() noexcept;

// The decimal separator of the named locale ("" for the environment's; on
// Windows a locale name such as "ru-RU", "" for the system default), or
// nothing when the locale cannot be loaded or its separator is not one byte.
std::optional<char> LocaleDecimalSeparator(const char* localeName) noexcept;

}  // namespace korvalt
