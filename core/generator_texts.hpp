// SPDX-License-Identifier: MIT
#pragma once
// The status texts the commands write (Russian, UTF-8).

namespace korvalt {

inline constexpr const char* kReadyText = "Готов ...";
inline constexpr const char* kNonPositiveText = "Введите положительные параметры";

}  // namespace korvalt
