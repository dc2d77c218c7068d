// SPDX-License-Identifier: MIT
#pragma once
// The core's UTF-16 texts as QString and back. QString::fromUtf16 and
// fromStdU16String take a leading U+FEFF for a byte-order mark and drop it;
// these keep every unit.
#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace korvalt {

inline QString ToQString(std::u16string_view text) {
  return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

inline std::u16string ToUtf16(const QString& text) { return text.toStdU16String(); }

}  // namespace korvalt
