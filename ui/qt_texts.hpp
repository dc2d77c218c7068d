// SPDX-License-Identifier: MIT
#pragma once
// Qt's own texts (the edit boxes' context menu and the like) in Russian, to
// match the window. The translation is Qt's own, compiled into the program
// as a resource, so nothing is read from disk at run time.
namespace korvalt {

// The resource path of Qt's Russian translation.
inline constexpr const char* kQtRussianTranslationPath = ":/korvalt/translations/qtbase_ru.qm";

// Installs the translation into the running application once; later calls
// do nothing. Returns false when there is no application object or the
// resource cannot be read.
bool InstallRussianQtTexts();

}  // namespace korvalt
