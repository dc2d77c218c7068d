#include "core/number_settings.hpp"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace korvalt {

NumberSettings numberSettings;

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

void LoadNumberSettings() noexcept {
  numberSettings.decimalSeparator = LocaleDecimalSeparator("").value_or('.');
}

}  // namespace korvalt
