// SPDX-License-Identifier: MIT
#include "ui/qt_texts.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QTranslator>

namespace korvalt {

bool InstallRussianQtTexts() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return false;
  // Owned by the application, so it lives exactly as long as the texts it
  // translates; a new application object gets a translator of its own.
  static QPointer<QTranslator> installed;
  if (installed) return true;
  auto* translator = new QTranslator(app);
  if (!translator->load(QString::fromLatin1(kQtRussianTranslationPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  installed = translator;
  return true;
}

}  // namespace korvalt
