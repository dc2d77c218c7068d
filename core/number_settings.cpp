// SPDX-License-Identifier: MIT
#include "core/number_settings.hpp"

namespace korvalt {

// Holds the shared separator, which stays '.' until LoadNumberSettings or a test replaces it.
NumberSettings numberSettings;

void LoadNumberSettings() noexcept {
  numberSettings.decimalSeparator = LocaleDecimalSeparator("").value_or('.');
}

}  // namespace korvalt
