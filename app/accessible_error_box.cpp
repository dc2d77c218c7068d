// SPDX-License-Identifier: MIT
#include "app/accessible_error_box.hpp"

#include <QAccessible>
#include <QAccessibleWidget>

#include "app/error_box.hpp"

namespace korvalt {

namespace {

// An alert, as Qt's own message box interface is, named by the caption.
class AccessibleErrorBox final : public QAccessibleWidget {
 public:
  explicit AccessibleErrorBox(ErrorBox* box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}

  QString text(QAccessible::Text t) const override {
    // The cast holds because the constructor accepts nothing but an ErrorBox.
    const auto* box = static_cast<const ErrorBox*>(widget());
    switch (t) {
      case QAccessible::Name: {
        // A name found by the base class wins; the window title stands in only when that is empty.
        const QString name = QAccessibleWidget::text(t);
        return name.isEmpty() ? box->windowTitle() : name;
      }
      case QAccessible::Value: return box->Message();
      case QAccessible::Description: return box->informativeText();
      case QAccessible::Help: return box->detailedText();
      default: return QAccessibleWidget::text(t);
    }
  }
};

}  // namespace

QAccessibleInterface* ErrorBoxAccessibleFactory(const QString& className, QObject* object) {
  // Qt asks again with the name of each base class, so a class derived from ErrorBox still matches
  // at its parent's turn; null lets Qt go on looking.
  if (className != QLatin1String(ErrorBox::staticMetaObject.className())) return nullptr;
  auto* box = qobject_cast<ErrorBox*>(object);
  return box ? new AccessibleErrorBox(box) : nullptr;
}

void InstallErrorBoxAccessibility() {
  // A local static is initialised on the first call alone, so later calls install nothing.
  static const bool installed = [] {
    QAccessible::installFactory(&ErrorBoxAccessibleFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace korvalt
