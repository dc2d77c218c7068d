// SPDX-License-Identifier: MIT
#include "ui/accessible_window.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

#include "ui/N_Generator.hpp"

namespace korvalt {

// Wraps the window in a plain QAccessibleWidget constructed with the Window role, and returns null
// for any other class name so that Qt's lookup goes on.
QAccessibleInterface* MainWindowAccessibleFactory(const QString& className, QObject* object) {
  if (className != QLatin1String(TfGen::staticMetaObject.className())) return nullptr;
  auto* window = qobject_cast<TfGen*>(object);
  return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

}  // namespace korvalt
