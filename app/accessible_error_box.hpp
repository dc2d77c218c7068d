// SPDX-License-Identifier: MIT
#pragma once
// What screen readers are told about an error box: Qt's own interface of a
// message box, except that its value is the message exactly as given, not
// the text on screen with the directional controls added for display.
class QAccessibleInterface;
class QObject;
class QString;

namespace korvalt {

// Installs the error box's interface factory, once per process.
void InstallErrorBoxAccessibility();

// The factory for QAccessible::installFactory: the error box's interface for
// ErrorBox, nothing for other objects.
QAccessibleInterface* ErrorBoxAccessibleFactory(const QString& className, QObject* object);

}  // namespace korvalt
