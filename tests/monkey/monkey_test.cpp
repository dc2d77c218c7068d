// SPDX-License-Identifier: MIT
// A monkey test of the real window: thousands of random actions (typing and
// pasting random texts into random boxes, mouse clicks, Enter with and
// without modifiers, Space, Tab, Shift+Tab, Escape, editing keys), seeded and
// repeatable. After every action the window must agree with the core:
//  - a Calculate leaves exactly what RunCalculate gives on the five input
//    texts through a plain view, or, when the core raises, changes no box and
//    hands exactly that error to the reporter once;
//  - a Clear empties the results and resets the status;
//  - any other action runs no command, reports nothing and changes no result
//    box it did not type into;
//  - Enter runs the command of the focused button (Calculate from any edit
//    box), not with Shift, Ctrl or Alt; Tab and Shift+Tab follow the tab
//    order; Escape closes nothing.
// KORVALT_MONKEY_SEED repeats a run (the seed is printed at the start);
// KORVALT_MONKEY_ACTIONS sets the number of actions (default 10000).
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/errors.hpp"
#include "core/fpu.hpp"
#if defined(__x86_64__) || defined(__i386__)
#include "core/x87.hpp"  // the program's x87 mode, on x86 only
#define KORVALT_HAS_X87 1
#endif
#include "core/generator_commands.hpp"
#include "core/guard.hpp"
#include "core/number_settings.hpp"
#include "tests/support/counting_reporter.hpp"
#include "tests/support/text_view.hpp"
#include "tests/ui/named_control.hpp"
#include "ui/N_Generator.hpp"
#include "ui/layout.hpp"
#include "ui/window_process_setup.hpp"

using korvalt::test::ButtonNamed;
using korvalt::test::EditNamed;

namespace {

// The reporter counts what reaches it and shows nothing.
using Reports = korvalt::testing::ReportedErrors;

constexpr std::size_t kParameterBoxes = korvalt::kParameterCount;
constexpr std::size_t kTabStops = korvalt::kTabStopCount;

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  long Between(long lo, long hi) {
    return lo + static_cast<long>(engine_() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  bool Chance(int percent) { return Between(1, 100) <= percent; }
  template <class T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[static_cast<std::size_t>(Between(0, N - 1))];
  }

 private:
  std::mt19937_64 engine_;
};

std::uint64_t SeedFromEnvironment() {
  if (const char* s = std::getenv("KORVALT_MONKEY_SEED"); s != nullptr && *s != '\0') {
    return std::strtoull(s, nullptr, 10);
  }
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

int ActionsFromEnvironment() {
  if (const char* s = std::getenv("KORVALT_MONKEY_ACTIONS"); s != nullptr && *s != '\0') {
    return std::atoi(s);
  }
  return 10000;
}

// A positive parameter the parser accepts, sometimes far from 1.
QString GoodNumber(Random& r, QChar separator) {
  QString t = QString::number(r.Between(1, 999));
  if (r.Chance(50)) t += separator + QString::number(r.Between(0, 99));
  if (r.Chance(15)) t += "e" + QString::number(r.Between(-40, 40));
  if (r.Chance(2)) t += r.Chance(50) ? "e1500" : "E-2500";  // overflow, underflow
  return t;
}

// Random texts: number-like, words in Cyrillic, emoji, blanks and control
// characters, and texts at and beyond the edit boxes' 32,767 characters.
QString RandomText(Random& r, QChar separator) {
  static const QString numberChars = QStringLiteral("0123456789012345678901234+-.,eE ");
  QString t;
  const long kind = r.Between(0, 99);
  if (kind < 35) {
    for (long n = r.Between(0, 12); n > 0; --n)
      t += numberChars[static_cast<int>(r.Between(0, numberChars.size() - 1))];
  } else if (kind < 65) {
    // A number the parser accepts, from tiny to beyond the extended range.
    if (r.Chance(20)) t += r.Chance(50) ? '-' : '+';
    t += QString::number(r.Between(0, 99999));
    if (r.Chance(60)) {
      t += (r.Chance(85) ? separator : QChar(r.Chance(50) ? '.' : ',')) +
           QString::number(r.Between(0, 9999));
    }
    if (r.Chance(40)) {
      static const std::array<long, 8> exps = {0, 3, -3, 12, -12, 1000, -3000, 4999};
      t += (r.Chance(50) ? "e" : "E") + QString::number(r.Pick(exps) + r.Between(-2, 2));
    }
  } else if (kind < 75) {
    for (long n = r.Between(1, 8); n > 0; --n)
      t += QChar(static_cast<char16_t>(0x0410 + r.Between(0, 63)));
  } else if (kind < 83) {
    t += QString::number(r.Between(1, 9));
    for (long n = r.Between(1, 4); n > 0; --n) {
      t += QString::fromUcs4(U"\U0001F600\U0001F4A5\U0001F9F2\u26A1", 4)
               .mid(static_cast<int>(r.Between(0, 4)), 2);
    }
  } else if (kind < 97) {
    static const std::array<QString, 6> blanks = {" ", "\t", "\u00A0", "\r", "  ", "\u2003"};
    t = r.Pick(blanks) + QString::number(r.Between(1, 999)) + r.Pick(blanks);
  } else {
    static const std::array<QString, 4> fills = {"9", "0", "Ж", "1e"};
    const int length = r.Chance(50) ? 32767 : static_cast<int>(r.Between(900, 40000));
    t = QStringLiteral("1").repeated(r.Chance(50) ? 1 : 0) + r.Pick(fills).repeated(length);
  }
  return t;
}

class MonkeyTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void randomActionsAgreeWithTheCore();
  void cleanupTestCase();

 private:
  enum class Command { None, Calculate, Clear };

  // What an action should have done: the command it runs, the box it typed
  // into (which may change), or nothing to check at all.
  struct Expected {
    Command command = Command::None;
    QLineEdit* typedInto = nullptr;
    bool check = true;
  };
  // The state an action starts from.
  struct Start {
    QWidget* focused;
    std::size_t tabIndex;  // of the focused control
  };
  using Action = Expected (MonkeyTest::*)(Random& r, const Start& start);
  struct WeightedAction {
    int weight;  // out of 100
    Action run;
  };
  static const WeightedAction kActions[];

  void Act(Random& r);
  Expected TypeOrPaste(Random& r, const Start& start);
  Expected ClickCalculate(Random& r, const Start& start);
  Expected ClickClear(Random& r, const Start& start);
  Expected PressEnter(Random& r, const Start& start);
  Expected PressTab(Random& r, const Start& start);
  Expected PressSpace(Random& r, const Start& start);
  Expected PressEscape(Random& r, const Start& start);
  Expected PressEditingKey(Random& r, const Start& start);
  void Check(Command expected, QLineEdit* typedInto, const std::array<QString, 3>& before,
             int reportsBefore, const char* action);
  QWidget* Focused() const { return QApplication::focusWidget(); }
  QPoint CentreOf(QWidget* w) const { return w->mapTo(window_, w->rect().center()); }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(window_->windowHandle(), static_cast<Qt::Key>(key), mods);
  }

  TfGen* window_ = nullptr;
  std::array<QLineEdit*, 8> edits_{};
  std::array<QWidget*, kTabStops> tabOrder_{};
  int calculates_ = 0, clears_ = 0;  // seen through the buttons' clicked signals
  int coreErrors_ = 0, coreSuccesses_ = 0, nonPositive_ = 0, actions_ = 0;
  korvalt::ErrorReporter previousReporter_ = nullptr;
  const char* lastAction_ = "";
};

void MonkeyTest::initTestCase() {
#ifdef KORVALT_HAS_X87
  korvalt::LoadFpuControlWord(korvalt::kProgramFpuControlWord);
#endif
  Reports::Reset();
  previousReporter_ = korvalt::SetErrorReporter(&Reports::Report);
  korvalt::InstallWindowProcessSetup();  // what the shell installs
  window_ = new TfGen;
  // The five parameter boxes first, in the order of the parameters, then the
  // other boxes in the order of the layout.
  std::size_t n = 0;
  for (const korvalt::ParameterRow& p : korvalt::kParameters)
    edits_[n++] = static_cast<QLineEdit*>(window_->ControlWidget(korvalt::BoxOf(p.parameter)));
  for (const korvalt::ControlRow& c : korvalt::DesignLayout().controls) {
    auto* box = qobject_cast<QLineEdit*>(window_->ControlWidget(c.id));
    if (box && std::find(edits_.begin(), edits_.begin() + kParameterBoxes, box) ==
                   edits_.begin() + kParameterBoxes)
      edits_[n++] = box;
  }
  QCOMPARE(n, edits_.size());
  for (std::size_t i = 0; i < tabOrder_.size(); ++i)
    tabOrder_[i] = window_->ControlWidget(korvalt::TabOrder()[i]);
  connect(ButtonNamed(*window_, "bProcess"), &QPushButton::clicked, this,
          [this] { ++calculates_; });
  connect(ButtonNamed(*window_, "bClear"), &QPushButton::clicked, this, [this] { ++clears_; });
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_));
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_));
}

void MonkeyTest::cleanupTestCase() {
  delete window_;
  korvalt::SetErrorReporter(previousReporter_);
  korvalt::numberSettings.decimalSeparator = '.';
}

void MonkeyTest::Check(Command expected, QLineEdit* typedInto, const std::array<QString, 3>& before,
                       int reportsBefore, const char* action) {
  const std::array<QLineEdit*, 3> outputs = {EditNamed(*window_, "eEd"), EditNamed(*window_, "eE0"),
                                             EditNamed(*window_, "eReady")};
  std::array<QString, 3> now;
  for (int i = 0; i < 3; ++i) now[i] = outputs[i]->text();
  QVERIFY2(window_->isVisible(), action);

  if (expected == Command::Calculate) {
    korvalt::testing::TextView view;
    view.record = false;
    for (std::size_t i = 0; i < kParameterBoxes; ++i)
      view.inputs[i] = edits_[i]->text().toStdString();
    for (std::size_t i = 0; i < 3; ++i) view.outputs[i] = before[i].toStdString();
    std::string error;
    try {
      korvalt::RunCalculate(view);
    } catch (const korvalt::Exception& e) {
      error = std::string(e.ClassName()) + ": " + e.Message();
    }
#ifdef KORVALT_HAS_X87
    korvalt::ClearFpuExceptions();
#endif
    if (error.empty()) {
      QCOMPARE(Reports::count, reportsBefore);
      view.outputs[2] == korvalt::kNonPositiveText ? ++nonPositive_ : ++coreSuccesses_;
    } else {
      ++coreErrors_;
      QCOMPARE(Reports::count, reportsBefore + 1);
      QCOMPARE(QString::fromStdString(Reports::Last()), QString::fromStdString(error));
    }
    // Compared as the window holds them: a box that kept its text may hold
    // what UTF-8 cannot carry (a lone surrogate from a cut emoji).
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(now[i], error.empty() ? QString::fromStdString(view.outputs[i]) : before[i]);
    }
    return;
  }
  QCOMPARE(Reports::count, reportsBefore);
  if (expected == Command::Clear) {
    QCOMPARE(now[0], QString());
    QCOMPARE(now[1], QString());
    QCOMPARE(now[2], QString::fromUtf8(korvalt::kReadyText));
    return;
  }
  for (int i = 0; i < 3; ++i) {
    if (outputs[i] != typedInto) QCOMPARE(now[i], before[i]);
  }
}

// One draw of 0..99 picks the action by these weights; every action then
// draws what it needs itself.
const MonkeyTest::WeightedAction MonkeyTest::kActions[] = {
    {35, &MonkeyTest::TypeOrPaste}, {13, &MonkeyTest::ClickCalculate}, {6, &MonkeyTest::ClickClear},
    {16, &MonkeyTest::PressEnter},  {15, &MonkeyTest::PressTab},       {5, &MonkeyTest::PressSpace},
    {3, &MonkeyTest::PressEscape},  {7, &MonkeyTest::PressEditingKey},
};

void MonkeyTest::Act(Random& r) {
  const std::array<QString, 3> before = {EditNamed(*window_, "eEd")->text(),
                                         EditNamed(*window_, "eE0")->text(),
                                         EditNamed(*window_, "eReady")->text()};
  const int reportsBefore = Reports::count;
  const int calculatesBefore = calculates_, clearsBefore = clears_;
  const Start start{
      Focused(), static_cast<std::size_t>(std::find(tabOrder_.begin(), tabOrder_.end(), Focused()) -
                                          tabOrder_.begin())};
  QVERIFY2(start.tabIndex < kTabStops, "the focus left the window's controls");

  lastAction_ = "";  // named in the report of a failure
  long draw = r.Between(0, 99);
  Action run = nullptr;
  for (const WeightedAction& a : kActions) {
    if (draw < a.weight) {
      run = a.run;
      break;
    }
    draw -= a.weight;
  }
  QVERIFY(run != nullptr);
  const Expected expected = (this->*run)(r, start);
  if (QTest::currentTestFailed() || !expected.check) return;
  ++actions_;

  // The buttons' clicked signals say which command really ran.
  const int ranCalculate = calculates_ - calculatesBefore, ranClear = clears_ - clearsBefore;
  QVERIFY2(ranCalculate + ranClear <= 1, lastAction_);
  QCOMPARE(ranCalculate, expected.command == Command::Calculate ? 1 : 0);
  QCOMPARE(ranClear, expected.command == Command::Clear ? 1 : 0);
  Check(expected.command, expected.typedInto, before, reportsBefore, lastAction_);
}

// Into a random box: a mouse click places the caret; then type over the
// whole text, type at the caret, or paste.
MonkeyTest::Expected MonkeyTest::TypeOrPaste(Random& r, const Start&) {
  QLineEdit* box = r.Pick(edits_);
  QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier, CentreOf(box));
  [&] { QCOMPARE(Focused(), static_cast<QWidget*>(box)); }();
  // Mostly over the whole text of a parameter box, so that the five
  // parameters are often all numbers and Calculate gets to the arithmetic.
  const bool parameter = std::find(edits_.begin(), edits_.begin() + kParameterBoxes, box) !=
                         edits_.begin() + kParameterBoxes;
  const QChar separator(korvalt::numberSettings.decimalSeparator);
  const bool good = parameter && r.Chance(50);
  const QString text = good ? GoodNumber(r, separator) : RandomText(r, separator);
  if (good || r.Chance(40)) Key(Qt::Key_A, Qt::ControlModifier);
  bool typeable = text.size() <= 40;
  for (QChar c : text) typeable = typeable && c.unicode() >= 32 && !c.isSurrogate();
  if (typeable && r.Chance(70)) {
    lastAction_ = "type";
    for (QChar c : text) {
      const auto code =
          c.unicode() < 128 ? static_cast<Qt::Key>(c.toUpper().unicode()) : Qt::Key_unknown;
      QTest::sendKeyEvent(QTest::Click, window_->windowHandle(), code, QString(c), Qt::NoModifier);
    }
  } else {
    lastAction_ = "paste";
    QGuiApplication::clipboard()->setText(text);
    Key(Qt::Key_V, Qt::ControlModifier);
  }
  return {Command::None, box};
}

MonkeyTest::Expected MonkeyTest::ClickCalculate(Random&, const Start&) {
  lastAction_ = "click Calculate";
  QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    CentreOf(ButtonNamed(*window_, "bProcess")));
  return {Command::Calculate};
}

MonkeyTest::Expected MonkeyTest::ClickClear(Random&, const Start&) {
  lastAction_ = "click Clear";
  QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    CentreOf(ButtonNamed(*window_, "bClear")));
  return {Command::Clear};
}

// Return or the keypad's Enter, sometimes with Shift, Ctrl or Alt. Not on
// Exit, which would end the run: Tab goes on from there instead.
MonkeyTest::Expected MonkeyTest::PressEnter(Random& r, const Start& start) {
  if (start.focused == ButtonNamed(*window_, "bbExit")) {
    lastAction_ = "Tab off Exit";
    Key(Qt::Key_Tab);
    return {};
  }
  static const std::array<Qt::KeyboardModifiers, 6> mods = {Qt::NoModifier,      Qt::NoModifier,
                                                            Qt::NoModifier,      Qt::ShiftModifier,
                                                            Qt::ControlModifier, Qt::AltModifier};
  const Qt::KeyboardModifiers m = r.Pick(mods);
  const bool keypad = r.Chance(30);
  lastAction_ = keypad ? "keypad Enter" : "Return";
  Key(keypad ? Qt::Key_Enter : Qt::Key_Return, m | (keypad ? Qt::KeypadModifier : Qt::NoModifier));
  if (m != Qt::NoModifier) return {};
  return {start.focused == ButtonNamed(*window_, "bClear") ? Command::Clear : Command::Calculate};
}

// Tab or Shift+Tab follow the tab order both ways; with Ctrl they keep the
// focus where it is.
MonkeyTest::Expected MonkeyTest::PressTab(Random& r, const Start& start) {
  const bool back = r.Chance(40);
  const bool ctrl = r.Chance(10);
  lastAction_ = back ? "Shift+Tab" : "Tab";
  Key(back ? Qt::Key_Backtab : Qt::Key_Tab,
      (back ? Qt::ShiftModifier : Qt::NoModifier) | (ctrl ? Qt::ControlModifier : Qt::NoModifier));
  const std::size_t next =
      ctrl ? start.tabIndex : (start.tabIndex + (back ? kTabStops - 1 : 1)) % kTabStops;
  [&] { QCOMPARE(Focused(), tabOrder_[next]); }();
  return {};
}

// Space clicks a focused button and types into a focused box. Not on Exit.
MonkeyTest::Expected MonkeyTest::PressSpace(Random&, const Start& start) {
  lastAction_ = "Space";
  if (start.focused == ButtonNamed(*window_, "bbExit")) return {Command::None, nullptr, false};
  Key(Qt::Key_Space);
  if (start.focused == ButtonNamed(*window_, "bProcess")) return {Command::Calculate};
  if (start.focused == ButtonNamed(*window_, "bClear")) return {Command::Clear};
  return {Command::None, qobject_cast<QLineEdit*>(start.focused)};
}

MonkeyTest::Expected MonkeyTest::PressEscape(Random&, const Start&) {
  lastAction_ = "Escape";
  Key(Qt::Key_Escape);
  return {};
}

MonkeyTest::Expected MonkeyTest::PressEditingKey(Random& r, const Start& start) {
  static const std::array<int, 6> keys = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,
                                          Qt::Key_End,       Qt::Key_Left,   Qt::Key_Right};
  lastAction_ = "editing key";
  Key(r.Pick(keys), r.Chance(20) ? Qt::ShiftModifier : Qt::NoModifier);
  return {Command::None, qobject_cast<QLineEdit*>(start.focused)};
}

void MonkeyTest::randomActionsAgreeWithTheCore() {
  const std::uint64_t seed = SeedFromEnvironment();
  const int count = ActionsFromEnvironment();
  korvalt::numberSettings.decimalSeparator = seed % 2 ? ',' : '.';
  std::printf(
      "monkey: seed %llu (KORVALT_MONKEY_SEED=%llu repeats it), %d actions, separator '%c'\n",
      static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed), count,
      korvalt::numberSettings.decimalSeparator);
  std::fflush(stdout);
  Random r(seed);
  // Some seeds reach no result or no error within the first actions (every
  // Calculate met a box left empty, say): such a run goes on, up to ten
  // times as long, until both have been seen, so that the check below fails
  // only for a monkey that cannot reach them at all.
  const auto covered = [this] { return calculates_ > 0 && coreErrors_ > 0 && coreSuccesses_ > 0; };
  for (int i = 0; i < count || (!covered() && i < 10 * count); ++i) {
    Act(r);
    if (QTest::currentTestFailed()) {
      std::printf("monkey: failed at action %d (%s) of seed %llu\n", i, lastAction_,
                  static_cast<unsigned long long>(seed));
      return;
    }
  }
  std::printf(
      "monkey: %d actions, %d Calculate (%d results, %d non-positive, %d errors reported), %d "
      "Clear\n",
      actions_, calculates_, coreSuccesses_, nonPositive_, coreErrors_, clears_);
  QVERIFY(covered());
}

}  // namespace

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
