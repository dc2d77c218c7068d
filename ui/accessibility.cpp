// SPDX-License-Identifier: MIT
#include "ui/accessibility.hpp"

#include <QAccessible>

#include "ui/accessible_edit_box.hpp"
#include "ui/accessible_window.hpp"
#include "ui/group_box.hpp"

namespace korvalt {

// Registers the three factories from the initializer of a function-local static, so the first call
// does the work and later or concurrent calls install nothing again.
void InstallAccessibleInterfaces() {
  static const bool installed = [] {
    QAccessible::installFactory(&MainWindowAccessibleFactory);
    QAccessible::installFactory(&EditBoxAccessibleFactory);
    QAccessible::installFactory(&GroupBoxAccessibleFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace korvalt
