// SPDX-License-Identifier: MIT
// Enter, Escape, Tab, Space and the close keys on the main window, driven by
// real key events on its QWindow.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "tests/ui/named_control.hpp"
#include "tests/ui/window_fixture.hpp"
#include "ui/layout.hpp"

using korvalt::test::ButtonNamed;
using korvalt::test::EditNamed;

using korvalt::test::ClickOn;
using korvalt::test::Key;
using korvalt::test::MarkOutputs;
using korvalt::test::Observe;
using korvalt::test::Outcome;
using korvalt::test::ShowWindow;

// Each test starts on a fresh, active window that the inherited init() builds, puts the focus
// somewhere with FocusLikeAUser, plants marker texts with MarkOutputs, sends a key and lets
// Observe turn the window's state into an Outcome. The markers go in after the focus has moved and
// before the key, so that what Observe reads is the work of that key alone. Calculated is
// recognised by the results of the start-up parameters, so tests that expect it leave the five
// input boxes as they are. Registering Outcome as a metatype lets it travel through the
// QVariant-based columns of the data tables.
Q_DECLARE_METATYPE(Outcome)

namespace {

// A control that can take the focus (a tab stop of the layout), by name.
QWidget* Focusable(TfGen& w, const QByteArray& name) {
  for (korvalt::Control c : korvalt::TabOrder()) {
    const std::string_view n = korvalt::RowOf(c).name;
    // The length is passed because a string_view need not end in a null character.
    if (name == QByteArray(n.data(), static_cast<qsizetype>(n.size())))
      return korvalt::test::Named(w, n);
  }
  // Labels, group boxes and misspelt names end here with null, whereas ButtonNamed and EditNamed
  // abort the program.
  return nullptr;
}

// Reverse lookup by pointer: each tab stop is resolved to its widget and compared with the given
// one.
QByteArray NameOf(TfGen& w, QWidget* widget) {
  for (korvalt::Control c : korvalt::TabOrder()) {
    const std::string_view n = korvalt::RowOf(c).name;
    const QByteArray name(n.data(), static_cast<qsizetype>(n.size()));
    if (widget != nullptr && Focusable(w, name) == widget) return name;
  }
  // Tells a focus outside the tab order from no focus at all, so a failed comparison shows which
  // it was.
  return widget ? QByteArray("other") : QByteArray("none");
}

// Moves the focus to target the way a user would: Tab presses from the
// start-up focus for a button (so it becomes the active default), a mouse
// click for an edit box.
void FocusLikeAUser(TfGen& w, QWidget* target) {
  // QVERIFY returns from this helper only; the calling test runs on unless it checks
  // currentTestFailed().
  QVERIFY(target);
  if (qobject_cast<QLineEdit*>(target)) {
    ClickOn(w, target);
  } else {
    // The tab order has 11 stops, so 12 presses cover a full round and the loop ends even if the
    // focus never arrives. From bProcess, bbExit takes two presses; a target that already has the
    // focus takes none.
    for (int presses = 0; presses < 12 && QApplication::focusWidget() != target; ++presses)
      Key(w, Qt::Key_Tab);
  }
  QCOMPARE(QApplication::focusWidget(), target);
}

}  // namespace

class KeyboardTest : public korvalt::test::ShownWindowTest {
  Q_OBJECT

 private slots:
  void startsWithTheFocusOnCalculate() {
    QCOMPARE(NameOf(*window_, QApplication::focusWidget()), QByteArray("bProcess"));
    QVERIFY(ButtonNamed(*window_, "bProcess")->isDefault());
    Key(*window_, Qt::Key_Return);
    QCOMPARE(EditNamed(*window_, "eEd")->text(), QStringLiteral("1.909"));
    QCOMPARE(EditNamed(*window_, "eE0")->text(), QStringLiteral("2.7"));
  }

  // Qt Test runs a _data slot before init(), so window_ is null here. Each row then gets its own
  // window: 2 keys times 11 controls make 22 rows.
  void enterClicksTheActiveButton_data() {
    QTest::addColumn<QByteArray>("focus");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Outcome>("expected");
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      const char* k = key == Qt::Key_Return ? "Return" : "keypad Enter";
      for (const char* box : {"eM", "eS", "eN", "eB0", "ef", "eEd", "eE0", "eReady"})
        QTest::addRow("%s in %s", k, box) << QByteArray(box) << key << Outcome::Calculated;
      QTest::addRow("%s on bProcess", k) << QByteArray("bProcess") << key << Outcome::Calculated;
      QTest::addRow("%s on bClear", k) << QByteArray("bClear") << key << Outcome::Cleared;
      QTest::addRow("%s on bbExit", k) << QByteArray("bbExit") << key << Outcome::Closed;
    }
  }
  void enterClicksTheActiveButton() {
    QFETCH(QByteArray, focus);
    QFETCH(Qt::Key, key);
    QFETCH(Outcome, expected);
    TfGen& w = *window_;
    // Make bClear the active default first: an edit box must hand Enter
    // back to bProcess, not to the button that had the focus last.
    FocusLikeAUser(w, ButtonNamed(w, "bClear"));
    FocusLikeAUser(w, Focusable(w, focus));
    // A failure inside FocusLikeAUser does not stop this function, and a key sent from the wrong
    // control would only add a misleading second failure.
    if (QTest::currentTestFailed()) return;
    // A new window has empty results and the ready status, which Observe would read as Cleared
    // even if the key did nothing.
    MarkOutputs(w);
    // A real keypad Enter carries KeypadModifier, so the simulated one does too.
    Key(w, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(Observe(w), expected);
    QCOMPARE(korvalt::test::ReportedErrors::count, 0);
  }

  void theFocusedButtonIsTheOnlyDefault_data() {
    QTest::addColumn<QByteArray>("focus");
    QTest::addColumn<QByteArray>("defaultButton");
    QTest::newRow("bClear") << QByteArray("bClear") << QByteArray("bClear");
    QTest::newRow("bbExit") << QByteArray("bbExit") << QByteArray("bbExit");
    QTest::newRow("eReady after bbExit") << QByteArray("eReady") << QByteArray("bProcess");
    QTest::newRow("bProcess") << QByteArray("bProcess") << QByteArray("bProcess");
  }
  void theFocusedButtonIsTheOnlyDefault() {
    QFETCH(QByteArray, focus);
    QFETCH(QByteArray, defaultButton);
    TfGen& w = *window_;
    // Starting from bbExit gives the default a place to move away from. Going on to bClear then
    // takes 10 Tab presses, through the edit boxes and bProcess, still within the helper's limit
    // of 12.
    FocusLikeAUser(w, ButtonNamed(w, "bbExit"));
    FocusLikeAUser(w, Focusable(w, focus));
    // Both sides are bool, so the named button must be the default and the others must not be.
    for (QPushButton* b : korvalt::test::Buttons(w))
      QCOMPARE(b->isDefault(), NameOf(w, b) == defaultButton);
  }

  void aClickedButtonKeepsEnter() {
    TfGen& w = *window_;
    // Fills the results first, so that the empty boxes seen after the click on bClear come from
    // clearing and not from the start-up state.
    ButtonNamed(w, "bProcess")->click();
    ClickOn(w, ButtonNamed(w, "bClear"));
    QCOMPARE(Observe(w), Outcome::Cleared);
    // Marks the boxes again; otherwise the Cleared left by the mouse click would pass for the
    // effect of Return.
    MarkOutputs(w);
    Key(w, Qt::Key_Return);
    QCOMPARE(Observe(w), Outcome::Cleared);
  }

  // Shift, Ctrl or Alt with Enter: nothing anywhere, also with the keypad's
  // Enter, which QDialog on its own clicks with Shift or Ctrl.
  void modifiedEnterRunsNothing_data() {
    QTest::addColumn<QByteArray>("focus");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The pairs hold the flags type, not the single enum, because a row's values must match the
    // column's type exactly.
    const std::pair<const char*, Qt::KeyboardModifiers> held[] = {
        {"Shift", Qt::ShiftModifier},
        {"Ctrl", Qt::ControlModifier},
        {"Alt", Qt::AltModifier},
        {"Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier}};
    for (const char* focus : {"eS", "eReady", "bProcess", "bClear", "bbExit"})
      for (const auto& [name, mods] : held) {
        QTest::addRow("%s+Return on %s", name, focus)
            << QByteArray(focus) << Qt::Key_Return << mods;
        QTest::addRow("%s+keypad Enter on %s", name, focus)
            << QByteArray(focus) << Qt::Key_Enter << (mods | Qt::KeypadModifier);
      }
  }
  void modifiedEnterRunsNothing() {
    QFETCH(QByteArray, focus);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    TfGen& w = *window_;
    FocusLikeAUser(w, Focusable(w, focus));
    MarkOutputs(w);
    Key(w, key, modifiers);
    // Nothing also requires a visible window, so a click on bbExit would show up as Closed.
    QCOMPARE(Observe(w), Outcome::Nothing);
  }

  void escapeRunsNothing_data() {
    QTest::addColumn<QByteArray>("focus");
    for (const char* focus : {"bProcess", "bClear", "bbExit", "eM", "eE0", "eReady"})
      QTest::newRow(focus) << QByteArray(focus);
  }
  void escapeRunsNothing() {
    QFETCH(QByteArray, focus);
    TfGen& w = *window_;
    FocusLikeAUser(w, Focusable(w, focus));
    MarkOutputs(w);
    // By default a QDialog answers Escape with reject(), which hides it; Observe would report that
    // as Closed.
    Key(w, Qt::Key_Escape);
    QCOMPARE(Observe(w), Outcome::Nothing);
    QCOMPARE(NameOf(w, QApplication::focusWidget()), focus);
  }

  void spaceClicksTheFocusedButton_data() {
    QTest::addColumn<QByteArray>("focus");
    QTest::addColumn<Outcome>("expected");
    QTest::newRow("bProcess") << QByteArray("bProcess") << Outcome::Calculated;
    QTest::newRow("bClear") << QByteArray("bClear") << Outcome::Cleared;
    QTest::newRow("bbExit") << QByteArray("bbExit") << Outcome::Closed;
  }
  void spaceClicksTheFocusedButton() {
    QFETCH(QByteArray, focus);
    QFETCH(Outcome, expected);
    TfGen& w = *window_;
    FocusLikeAUser(w, Focusable(w, focus));
    MarkOutputs(w);
    // A push button clicks when Space is released; Key sends both the press and the release.
    Key(w, Qt::Key_Space);
    QCOMPARE(Observe(w), expected);
  }

  void tabOrderWrapsBothWays() {
    TfGen& w = *window_;
    const QList<QByteArray> order = {"bProcess", "bClear", "bbExit", "eM",  "eS",    "eN",
                                     "eB0",      "ef",     "eEd",    "eE0", "eReady"};
    QList<QByteArray> forward;
    for (qsizetype i = 0; i < order.size(); ++i) {
      Key(w, Qt::Key_Tab);
      forward << NameOf(w, QApplication::focusWidget());
    }
    // The focus starts on bProcess, so the first Tab lands on bClear and the eleventh returns to
    // bProcess: the order rotated by one.
    QCOMPARE(forward, order.mid(1) + order.mid(0, 1));

    QList<QByteArray> backward;
    for (qsizetype i = 0; i < order.size(); ++i) {
      // Shift+Tab reaches Qt as Key_Backtab with Shift held. The forward round ended on bProcess,
      // so the first step back is eReady and the last is bProcess, the plain reverse.
      Key(w, Qt::Key_Backtab, Qt::ShiftModifier);
      backward << NameOf(w, QApplication::focusWidget());
    }
    QList<QByteArray> reversed(order.rbegin(), order.rend());
    QCOMPARE(backward, reversed);
  }

  void ctrlTabKeepsTheFocus_data() {
    QTest::addColumn<QByteArray>("focus");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Qt::Key>("key");
    for (const char* focus : {"bProcess", "eS", "eReady"}) {
      // ControlModifier alone is an enum value and is wrapped to match the column; the combination
      // in the next row already has the flags type.
      QTest::addRow("Ctrl+Tab on %s", focus)
          << QByteArray(focus) << Qt::KeyboardModifiers(Qt::ControlModifier) << Qt::Key_Tab;
      QTest::addRow("Ctrl+Shift+Tab on %s", focus)
          << QByteArray(focus) << (Qt::ControlModifier | Qt::ShiftModifier) << Qt::Key_Backtab;
    }
  }
  void ctrlTabKeepsTheFocus() {
    QFETCH(QByteArray, focus);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Qt::Key, key);
    TfGen& w = *window_;
    FocusLikeAUser(w, Focusable(w, focus));
    Key(w, key, modifiers);
    QCOMPARE(NameOf(w, QApplication::focusWidget()), focus);
  }

  // Entered from the keyboard an edit box selects its whole text, so typing
  // replaces it; a click only places the caret.
  void enteringAnEditBox() {
    // Five presses lead from bProcess to eN by way of eS, which is therefore the box just left.
    TfGen& w = *window_;
    while (QApplication::focusWidget() != EditNamed(w, "eN")) Key(w, Qt::Key_Tab);
    QVERIFY(!EditNamed(w, "eS")->hasSelectedText());  // left behind: its selection is gone
    QCOMPARE(EditNamed(w, "eN")->selectedText(), QStringLiteral("500"));
    Key(w, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), EditNamed(w, "eS"));
    QCOMPARE(EditNamed(w, "eS")->selectedText(), QStringLiteral("0.0003"));
    QVERIFY(!EditNamed(w, "eN")->hasSelectedText());
    // With the selection replaced the text is "7"; a caret at the end would have given "0.00037".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QCOMPARE(EditNamed(w, "eS")->text(), QStringLiteral("7"));

    // Three pixels from the right edge lies beyond the short text, so the caret goes to its end,
    // position 4 in "0.25".
    ClickOn(w, EditNamed(w, "eB0"),
            QPoint(EditNamed(w, "eB0")->width() - 3, EditNamed(w, "eB0")->height() / 2));
    QCOMPARE(QApplication::focusWidget(), EditNamed(w, "eB0"));
    QVERIFY(!EditNamed(w, "eB0")->hasSelectedText());
    QCOMPARE(EditNamed(w, "eB0")->cursorPosition(), EditNamed(w, "eB0")->text().size());
  }

  void closeBoxAndExitCloseWithoutAsking() {
    TfGen& w = *window_;
    ClickOn(w, ButtonNamed(w, "bbExit"));
    QVERIFY(!w.isVisible());

    // The close box and Alt+F4 reach the window as a close request.
    auto second = ShowWindow();
    QVERIFY(second);
    // QWindow::close() returns false if the close event is refused, so true shows that nothing
    // held the window open.
    QVERIFY(second->windowHandle()->close());
    QVERIFY(!second->isVisible());
    QCOMPARE(korvalt::test::ReportedErrors::count, 0);
  }

  void minimiseAndRestoreKeepTheTexts() {
    TfGen& w = *window_;
    // Computed results, an edited parameter and a typed status give the boxes contents that differ
    // from the start-up texts, so a reset on restore would be noticed.
    ButtonNamed(w, "bProcess")->click();
    EditNamed(w, "eM")->setText(QStringLiteral("7.5"));
    EditNamed(w, "eReady")->setText(QStringLiteral("typed"));
    QList<QString> before;
    for (QLineEdit* e : korvalt::test::Boxes(w)) before << e->text();
    w.showMinimized();
    // The window system may change the state later, so this waits for it instead of checking once.
    QTRY_VERIFY(w.isMinimized());
    w.showNormal();
    QTRY_VERIFY(!w.isMinimized());
    QList<QString> after;
    for (QLineEdit* e : korvalt::test::Boxes(w)) after << e->text();
    QCOMPARE(after, before);
    QVERIFY(w.isVisible());
  }
};

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
