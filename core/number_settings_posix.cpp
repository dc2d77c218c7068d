// SPDX-License-Identifier: MIT
// The locale's decimal separator on POSIX systems: the C library's locale
// data for the locale the environment selects.
#include "core/number_settings.hpp"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace korvalt {

std::optional<char> LocaleDecimalSeparator(const char* localeName) noexcept {
  // newlocale resolves "" from LC_ALL, LC_NUMERIC and LANG exactly as
  // setlocale(LC_NUMERIC, "") would, but leaves the global locale alone.
  locale_t loc = newlocale(LC_NUMERIC_MASK, localeName, static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return std::nullopt;
  std::optional<char> result;
  const char* sep = nl_langinfo_l(RADIXCHAR, loc);
  if (sep != nullptr && std::strlen(sep) == 1) result = sep[0];
  freelocale(loc);
  return result;
}

}  // namespace korvalt
