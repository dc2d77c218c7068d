// SPDX-License-Identifier: MIT
// The locale's decimal separator on Windows: the regional settings of a
// named locale, or of the system's default locale for "".
#include "core/number_settings.hpp"

#include <windows.h>

#include <cstring>

namespace korvalt {

std::optional<char> LocaleDecimalSeparator(const char* localeName) noexcept {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (localeName[0] == '\0') {
    // The system default locale by its name: the same locale that
    // LOCALE_NAME_SYSTEM_DEFAULT stands for, which not every implementation
    // of GetLocaleInfoEx accepts (Wine 8 does not).
    if (GetSystemDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0) return std::nullopt;
  } else {
    // Locale names are plain ASCII ("ru-RU"); anything longer is no name.
    const std::size_t length = std::strlen(localeName);
    if (length >= LOCALE_NAME_MAX_LENGTH) return std::nullopt;
    for (std::size_t i = 0; i < length; ++i) {
      const auto c = static_cast<unsigned char>(localeName[i]);
      if (c >= 0x80) return std::nullopt;
      name[i] = static_cast<wchar_t>(c);
    }
  }
  // A separator of more than one character is either written in full or does
  // not fit this buffer; both count as no separator. Only a single ASCII
  // character can stand in the program's UTF-8 texts as one byte.
  wchar_t sep[4] = {};
  const int written = GetLocaleInfoEx(name, LOCALE_SDECIMAL, sep, 4);
  if (written == 2 && sep[0] > 0 && sep[0] < 0x80) return static_cast<char>(sep[0]);
  return std::nullopt;
}

}  // namespace korvalt
