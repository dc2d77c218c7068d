/*
 * Registers the window and edit box factories with Qt from a function-local static's initialiser,
 * so a repeated call adds neither twice.
 */
#include "ui/accessibility.hpp"

#include <QAccessible>

#include "ui/accessible_edit_box.hpp"
#include "ui/accessible_window.hpp"

namespace korvalt {

void InstallAccessibleInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(&MainWindowAccessibleFactory);
    QAccessible::installFactory(&EditBoxAccessibleFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace korvalt
