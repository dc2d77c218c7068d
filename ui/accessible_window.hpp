// SPDX-License-Identifier: MIT
#pragma once
// What screen readers are told about the main window.
//
// TfGen is built on QDialog for the dialog's keyboard rules, and Qt tells
// assistive technologies that every QDialog is a dialog; a screen reader then
// announces the program's one window as a dialog box. The window is the
// application's main window, so it reports the role of one (a frame on
// AT-SPI) and otherwise answers as the stock interface does.
class QAccessibleInterface;
class QObject;
class QString;

namespace korvalt {

// The factory for QAccessible::installFactory: the main window's interface
// for TfGen, nothing for other objects.
QAccessibleInterface* MainWindowAccessibleFactory(const QString& className, QObject* object);

}  // namespace korvalt
