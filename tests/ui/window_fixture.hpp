// SPDX-License-Identifier: MIT
#pragma once
// Shared pieces of the window tests: a shown and active main window, a
// reporter that counts errors instead of opening a message box, and helpers
// that drive the window through its QWindow, as the window system would.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "core/guard.hpp"
#include "tests/support/counting_reporter.hpp"
#include "tests/ui/named_control.hpp"
#include "ui/N_Generator.hpp"
#include "ui/layout.hpp"
#include "ui/window_process_setup.hpp"

namespace korvalt::test {

using ReportedErrors = korvalt::testing::ReportedErrors;

// Shows a fresh window and makes it the active one, with the counting
// reporter and what the shell installs for every window.
inline std::unique_ptr<TfGen> ShowWindow() {
  korvalt::InstallWindowProcessSetup();
  ReportedErrors::Reset();
  korvalt::SetErrorReporter(&ReportedErrors::Report);
  auto window = std::make_unique<TfGen>();
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
  return window;
}

inline QWindow* Handle(TfGen& window) { return window.windowHandle(); }

// The window's control of the layout table's name, found by its objectName.
inline QWidget* Named(TfGen& window, std::string_view name) {
  return window.findChild<QWidget*>(
      QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

// The controls whose kind passes `is`, in the order of the layout table.
template <class Widget>
QList<Widget*> Controls(TfGen& window, bool (*is)(korvalt::ControlKind)) {
  QList<Widget*> found;
  for (const korvalt::ControlRow& c : korvalt::DesignLayout().controls)
    if (is(c.kind)) found << qobject_cast<Widget*>(Named(window, c.name));
  return found;
}

constexpr bool IsEdit(korvalt::ControlKind k) { return k == korvalt::ControlKind::Edit; }
constexpr bool IsGroup(korvalt::ControlKind k) { return k == korvalt::ControlKind::GroupBox; }

inline QList<QLineEdit*> Boxes(TfGen& w) { return Controls<QLineEdit>(w, IsEdit); }
inline QList<QPushButton*> Buttons(TfGen& w) { return Controls<QPushButton>(w, korvalt::IsButton); }
inline QList<QGroupBox*> Groups(TfGen& w) { return Controls<QGroupBox>(w, IsGroup); }

// The five parameter boxes, in the order of the parameters.
inline QList<QLineEdit*> ParameterBoxes(TfGen& w) {
  QList<QLineEdit*> boxes;
  for (const korvalt::ParameterRow& p : korvalt::kParameters)
    boxes << qobject_cast<QLineEdit*>(w.ControlWidget(korvalt::BoxOf(p.parameter)));
  return boxes;
}

// The base of the window test classes: each test function gets a fresh,
// shown and active window (Qt Test runs these inherited slots too).
class ShownWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
  void init() {
    window_ = ShowWindow();
    QVERIFY(window_);
  }
  void cleanup() { window_.reset(); }

 protected:
  std::unique_ptr<TfGen> window_;
};

// A left click in the middle of widget, delivered to the top-level QWindow so
// that it goes through the same path as a real click.
inline void ClickOn(TfGen& window, QWidget* widget, QPoint at = {}) {
  const QPoint local = at.isNull() ? widget->rect().center() : at;
  QTest::mouseClick(Handle(window), Qt::LeftButton, Qt::NoModifier, widget->mapTo(&window, local));
}

inline void Key(TfGen& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(Handle(window), key, modifiers);
}

// What a key or click did, read from the three boxes the commands write.
enum class Outcome { Nothing, Calculated, Cleared, Closed, Other };

inline const char* OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::Nothing: return "nothing";
    case Outcome::Calculated: return "calculated";
    case Outcome::Cleared: return "cleared";
    case Outcome::Closed: return "closed";
    case Outcome::Other: return "something else";
  }
  return "?";
}

// Puts texts into the result and status boxes that neither command writes.
inline void MarkOutputs(TfGen& window) {
  EditNamed(window, "eEd")->setText(QStringLiteral("ed?"));
  EditNamed(window, "eE0")->setText(QStringLiteral("e0?"));
  EditNamed(window, "eReady")->setText(QStringLiteral("status?"));
}

inline Outcome Observe(TfGen& window) {
  if (!window.isVisible()) return Outcome::Closed;
  const QString ed = EditNamed(window, "eEd")->text();
  const QString e0 = EditNamed(window, "eE0")->text();
  const QString ready = EditNamed(window, "eReady")->text();
  const QString readyText = QString::fromUtf8("Готов ...");
  if (ed == QLatin1String("ed?") && e0 == QLatin1String("e0?") && ready == QLatin1String("status?"))
    return Outcome::Nothing;
  if (ed == QLatin1String("1.909") && e0 == QLatin1String("2.7") && ready == readyText)
    return Outcome::Calculated;
  if (ed.isEmpty() && e0.isEmpty() && ready == readyText) return Outcome::Cleared;
  return Outcome::Other;
}

}  // namespace korvalt::test

namespace QTest {
template <>
inline char* toString(const korvalt::test::Outcome& o) {
  return qstrdup(korvalt::test::OutcomeName(o));
}
}  // namespace QTest
