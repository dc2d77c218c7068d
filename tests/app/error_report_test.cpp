// SPDX-License-Identifier: MIT
// The error boxes and the event loop, on the offscreen platform. Errors are
// raised inside the real guard (RunGuarded), which hands them to the
// installed reporter; a watcher looks at the box that comes up and closes it.
//
// The executable is named App_Reports.test, so its title is "App_reports".
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "app/accessible_error_box.hpp"
#include "app/application.hpp"
#include "app/error_box.hpp"
#include "app/fatal_report.hpp"
#include "core/errors.hpp"
#include "core/guard.hpp"

namespace korvalt {
namespace {

const QString kTitle = QStringLiteral("App_reports");

// Calls `check` with every message box that is shown while it lives, then
// presses the box's first button.
class BoxWatcher : public QObject {
 public:
  explicit BoxWatcher(std::function<void(QMessageBox*)> check) : check_(std::move(check)) {
    Poll();
  }
  int seen() const { return seen_; }

 private:
  void Poll() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (box && box->isVisible() && !handled_.contains(box)) {
        handled_.append(box);
        ++seen_;
        check_(box);
        if (!box->buttons().isEmpty()) box->buttons().first()->click();
      }
    }
    QTimer::singleShot(5, this, [this] { Poll(); });
  }

  std::function<void(QMessageBox*)> check_;
  QList<QPointer<QMessageBox>> handled_;
  int seen_ = 0;
};

QLabel* TextLabel(QMessageBox* box) { return box->findChild<QLabel*>("qt_msgbox_label"); }

QString Message(QMessageBox* box) {
  auto* errorBox = qobject_cast<ErrorBox*>(box);
  return errorBox ? errorBox->Message() : QString();
}

// The invisible controls the box adds for display: the ends of embeddings
// and isolates (PDF, PDI) and the left-to-right mark, with the isolates a
// typed text may hold itself.
bool IsAddedControl(QChar c) {
  return (c.unicode() >= 0x2066 && c.unicode() <= 0x2069) || c.unicode() == 0x202C ||
         c.unicode() == 0x200E;
}

// What a text shows: everything but blanks, line breaks and the invisible
// directional controls.
QString Visible(const QString& text) {
  QString out;
  for (QChar c : text)
    if (!c.isSpace() && !IsAddedControl(c)) out += c;
  return out;
}

QString WithoutAddedControls(QString text) {
  text.removeIf(IsAddedControl);
  return text;
}

QString ConversionMessage(const QString& user) {
  return "'" + user + "' is not a valid floating point value";
}

QString BoxCopy(const QString& caption, const QString& text) {
  const QString dashes = "---------------------------\n";
  return dashes + caption + "\n" + dashes + text + "\n" + dashes + "OK   \n" + dashes;
}

// Checks where each character of `shown`, laid out as `line`, lands: the
// opening quote first, and every character of the suffix to the right of
// the one before it, all right of the typed text.
void ExpectSuffixAfterTypedText(const QTextLine& line, const QString& shown, const QString& suffix,
                                const char* how) {
  const int suffixStart = int(shown.size() - suffix.size());
  qreal typedRight = line.cursorToX(0);
  for (int i = 1; i < suffixStart; ++i) typedRight = std::max(typedRight, line.cursorToX(i));
  qreal previous = typedRight;
  for (int i = suffixStart + 1; i <= shown.size(); ++i) {
    const qreal x = line.cursorToX(i);
    QVERIFY2(
        x > previous,
        qPrintable(
            QString("%1: character %2 at %3, before it %4").arg(how).arg(i).arg(x).arg(previous)));
    previous = x;
  }
  // The opening quote comes first: nothing lands left of it.
  const int quote = int(shown.indexOf(QLatin1Char('\'')));
  for (int i = 0; i <= shown.size(); ++i)
    QVERIFY2(line.cursorToX(quote) <= line.cursorToX(i),
             qPrintable(QString("%1: character %2 at %3, left of the quote at %4")
                            .arg(how)
                            .arg(i)
                            .arg(line.cursorToX(i))
                            .arg(line.cursorToX(quote))));
}

// A small window with one button, standing in for the main window.
struct Window {
  QWidget widget;
  QPushButton* button = new QPushButton("Press", &widget);
  int clicks = 0;

  Window() {
    auto* layout = new QVBoxLayout(&widget);
    layout->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    widget.resize(200, 100);
    widget.show();
    widget.activateWindow();
  }
  void ClickButton() {
    QTest::mouseClick(widget.windowHandle(), Qt::LeftButton, {},
                      button->mapTo(&widget, button->rect().center()));
  }
};

// A main form that can refuse to close.
class RefusingForm : public QWidget {
 public:
  bool refuse = true;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (refuse) {
      event->ignore();
    } else {
      event->accept();
    }
  }
};

class EQuietStop : public EAbort {
 public:
  using EAbort::EAbort;
};

[[gnu::noinline]] void ThrowNonProgramError() { throw std::runtime_error("not ours"); }

}  // namespace

class ErrorReportTest : public QObject {
  Q_OBJECT

 private slots:
  void boxShowsMessageAndDot_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");  // on screen, when it differs from text
    QTest::newRow("no dot") << "Floating point overflow"
                            << "Floating point overflow."
                            << "";
    QTest::newRow("conversion") << "'abc' is not a valid floating point value"
                                << "'abc' is not a valid floating point value."
                                << "";
    QTest::newRow("conversion of an override")
        << "'\u202Eabc' is not a valid floating point value"
        << "'\u202Eabc' is not a valid floating point value."
        << "\u200E'\u202Eabc\u202C' is not a valid floating point value.";
    QTest::newRow("conversion of nothing") << "'' is not a valid floating point value"
                                           << "'' is not a valid floating point value."
                                           << "";
    QTest::newRow("ends in a dot") << "Done."
                                   << "Done.."
                                   << "";
    QTest::newRow("empty") << ""
                           << "."
                           << "";
    QTest::newRow("markup is text") << "<b>x</b>"
                                    << "<b>x</b>."
                                    << "";
    QTest::newRow("percent is text") << "5%"
                                     << "5%."
                                     << "";
    QTest::newRow("cyrillic") << "Готов"
                              << "Готов."
                              << "";
  }

  void boxShowsMessageAndDot() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    if (shown.isEmpty()) shown = text;
    BoxWatcher watcher([&](QMessageBox* box) {
      QCOMPARE(box->windowTitle(), kTitle);
      QCOMPARE(Message(box), text);
      QCOMPARE(box->text(), shown);
      QCOMPARE(box->icon(), QMessageBox::Critical);
      QCOMPARE(box->windowModality(), Qt::ApplicationModal);
      QCOMPARE(box->buttons().size(), 1);
      QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
      // What is on screen is the text as it stands, never markup.
      QLabel* label = TextLabel(box);
      QVERIFY(label);
      QCOMPARE(label->text(), shown);
      QCOMPARE(label->textFormat(), Qt::PlainText);
    });
    RunGuarded([&] { throw EConvertError(message.toStdString()); });
    QCOMPARE(watcher.seen(), 1);
  }

  // A text wider than the box is broken into lines that fit it, at blanks
  // where it can and inside a word that is longer than a line; nothing is
  // cut off, and the box stays on the screen.
  void longTextWrapsSoEveryCharacterShows_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("wordsFit");  // no word is longer than a line
    QTest::newRow("300 x typed") << ConversionMessage(QString(300, 'x')) << false;
    QTest::newRow("one long word") << QString(300, 'x') << false;
    QTest::newRow("cyrillic word") << QString(200, QChar(u'ж')) << false;
    QTest::newRow("many short words") << QString("value ").repeated(60).trimmed() << true;
    QTest::newRow("words then a long one") << "a few words " + QString(250, 'w') + " end" << false;
    QTest::newRow("its own line break") << "first line\n" + QString(300, 'y') << false;
    QTest::newRow("a message cut short") << ("'" + QString(1022, '7')) << false;
    QTest::newRow("accented letters") << QString::fromUtf16(u"e\u0301").repeated(200) << false;
    QTest::newRow("letters beyond 16 bits")
        << QString::fromUtf16(u"\U0001D465").repeated(200) << false;
  }
  void longTextWrapsSoEveryCharacterShows() {
    QFETCH(QString, message);
    QFETCH(bool, wordsFit);
    const QString text = message + ".";
    BoxWatcher watcher([&](QMessageBox* box) {
      QVERIFY(QTest::qWaitForWindowExposed(box));
      QCOMPARE(Message(box), text);
      QLabel* label = TextLabel(box);
      QVERIFY(label);
      const QStringList lines = label->text().split('\n');
      QVERIFY2(lines.size() > 1, qPrintable(label->text()));
      const int room = label->contentsRect().width();
      // A break falls between two characters, never inside one.
      for (const QString& line : lines.mid(1))
        QVERIFY2(!line.isEmpty() && !line.front().isMark() && !line.front().isLowSurrogate(),
                 qPrintable(line.left(10)));
      for (const QString& line : lines)
        QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= room,
                 qPrintable(QString("%1 px > %2 px: %3")
                                .arg(label->fontMetrics().horizontalAdvance(line))
                                .arg(room)
                                .arg(line.left(40))));
      QVERIFY(box->rect().contains(label->geometry()));
      QVERIFY(box->width() <= box->screen()->availableGeometry().width());
      QCOMPARE(Visible(label->text()), Visible(text));
      // Short words are never split: each break stands where a blank was.
      if (wordsFit) QCOMPARE(WithoutAddedControls(label->text()).replace('\n', ' '), text);
    });
    RunGuarded([&] { throw EConvertError(message.toStdString()); });
    QCOMPARE(watcher.seen(), 1);
  }

  // Whatever the typed text holds, the rest of the message reads left to
  // right after it: the text stays between its quotes.
  void typedTextCannotReorderTheMessage_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("right-to-left override") << QString::fromUtf16(u"12\u202E");
    QTest::newRow("override first") << QString::fromUtf16(u"\u202Eabc");
    QTest::newRow("hebrew") << QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD");
    QTest::newRow("stray isolate end, then override") << QString::fromUtf16(u"\u2069\u202E12");
    QTest::newRow("isolate left open") << QString::fromUtf16(u"\u2067abc");
    QTest::newRow("embedding left open") << QString::fromUtf16(u"\u202Babc");
    QTest::newRow("arabic") << QString::fromUtf16(u"\u0633\u0644\u0627\u0645");
    QTest::newRow("digit, then hebrew") << QString::fromUtf16(u"5 \u05D0");
  }
  void typedTextCannotReorderTheMessage() {
    QFETCH(QString, typed);
    const QString text = ConversionMessage(typed) + ".";
    const QString suffix = "' is not a valid floating point value.";
    BoxWatcher watcher([&](QMessageBox* box) {
      QCOMPARE(Message(box), text);
      const QString shown = TextLabel(box)->text();
      QCOMPARE(WithoutAddedControls(shown), WithoutAddedControls(text));
      QVERIFY(shown.endsWith(suffix));
      // Where each character of the shown text lands: laid out as one
      // left-to-right line, and as the label lays it out, in a text
      // document whose paragraph takes its direction from its text.
      QTextLayout layout(shown, TextLabel(box)->font());
      QTextOption option;
      option.setTextDirection(Qt::LeftToRight);
      layout.setTextOption(option);
      layout.beginLayout();
      const QTextLine line = layout.createLine();
      layout.endLayout();
      ExpectSuffixAfterTypedText(line, shown, suffix, "left-to-right line");
      if (QTest::currentTestFailed()) return;
      QTextDocument document;
      document.setDefaultFont(TextLabel(box)->font());
      document.setPlainText(shown);
      document.size();  // lays it out
      QCOMPARE(document.blockCount(), 1);
      QTextLayout* paragraph = document.firstBlock().layout();
      QCOMPARE(paragraph->lineCount(), 1);
      ExpectSuffixAfterTypedText(paragraph->lineAt(0), shown, suffix, "text document");
    });
    RunGuarded([&] { throw EConvertError(ConversionMessage(typed).toStdString()); });
    QCOMPARE(watcher.seen(), 1);
  }

  // Screen readers get the message itself: no interface of the box
  // carries the controls added for display, and the text's one reads the
  // message exactly.
  // Every object a screen reader meets in the box has a name: the icon too,
  // which is read as what it stands for.
  void everyObjectOfTheBoxIsNamed() {
    BoxWatcher watcher([&](QMessageBox* box) {
      QVERIFY(QTest::qWaitForWindowExposed(box));
      QList<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(box)};
      QStringList unnamed;
      bool iconRead = false;
      while (!pending.isEmpty()) {
        QAccessibleInterface* node = pending.takeFirst();
        // The row of buttons is a group of its own, read by its buttons.
        if (node->text(QAccessible::Name).isEmpty() && node->role() != QAccessible::Grouping)
          unnamed << QString::number(node->role(), 16) + " " + node->object()->objectName();
        if (node->role() == QAccessible::Graphic)
          iconRead = node->text(QAccessible::Name) == "Error";
        for (int i = 0; i < node->childCount(); ++i) pending << node->child(i);
      }
      QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
      QVERIFY(iconRead);
    });
    RunGuarded([&] { throw EConvertError("'x' is not a valid floating point value"); });
    RunGuarded([&] { throw std::runtime_error("not ours"); });
    QCOMPARE(watcher.seen(), 2);
  }

  void screenReadersGetThePlainText() {
    const QString text = ConversionMessage(QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD")) + ".";
    BoxWatcher watcher([&](QMessageBox* box) {
      QVERIFY(QTest::qWaitForWindowExposed(box));
      QAccessibleInterface* root = QAccessible::queryAccessibleInterface(box);
      QVERIFY(root);
      QList<QAccessibleInterface*> pending{root};
      bool messageRead = false;
      while (!pending.isEmpty()) {
        QAccessibleInterface* node = pending.takeFirst();
        for (QAccessible::Text kind :
             {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
          const QString said = node->text(kind);
          QVERIFY2(!std::any_of(said.begin(), said.end(), IsAddedControl), qPrintable(said));
          if (said == text) messageRead = true;
        }
        for (int i = 0; i < node->childCount(); ++i) pending << node->child(i);
      }
      QVERIFY(messageRead);
      QCOMPARE(TextLabel(box)->accessibleName(), text);
    });
    RunGuarded([&] { throw EConvertError(text.chopped(1).toStdString()); });
    QCOMPARE(watcher.seen(), 1);
  }

  // Ctrl+C copies the text as reported, whatever the box shows of it.
  void copyIsTheTextExactly_data() {
    QTest::addColumn<QString>("message");
    QTest::newRow("typed override") << ConversionMessage(QString::fromUtf16(u"12\u202E"));
    QTest::newRow("wrapped") << ConversionMessage(QString(300, 'x'));
    QTest::newRow("blanks at the breaks") << QString("value ").repeated(60);
  }
  void copyIsTheTextExactly() {
    QFETCH(QString, message);
    QGuiApplication::clipboard()->clear();
    BoxWatcher watcher([](QMessageBox* box) {
      QVERIFY(QTest::qWaitForWindowExposed(box));
      QTest::keyClick(box->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    });
    RunGuarded([&] { throw EConvertError(message.toStdString()); });
    QCOMPARE(watcher.seen(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), BoxCopy(kTitle, message + "."));
  }

  void abortShowsNothing() {
    BoxWatcher watcher([](QMessageBox*) {});
    RunGuarded([] { throw EAbort("silent"); });
    RunGuarded([] { throw EQuietStop("also silent"); });
    QCOMPARE(watcher.seen(), 0);
  }

  void ctrlCCopiesTheBox() {
    QGuiApplication::clipboard()->clear();
    BoxWatcher watcher([](QMessageBox* box) {
      QVERIFY(QTest::qWaitForWindowExposed(box));
      QTest::keyClick(box->windowHandle(), Qt::Key_C, Qt::ControlModifier);
      QCOMPARE(box->isVisible(), true);  // copying does not close it
    });
    RunGuarded([] { throw EOverflow("Floating point overflow"); });
    QCOMPARE(watcher.seen(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), "---------------------------\n" + kTitle +
                                                       "\n---------------------------\n"
                                                       "Floating point overflow.\n"
                                                       "---------------------------\n"
                                                       "OK   \n"
                                                       "---------------------------\n");
  }

  // Buttons are copied as shown: "&" marks an accelerator, "&&" is an "&".
  void copyTakesShownButtonCaptions() {
    ErrorBox box("Caption", "Line one\nline two");
    box.setStandardButtons(QMessageBox::NoButton);
    box.addButton("&Retry", QMessageBox::AcceptRole);
    box.addButton("Save && &Quit", QMessageBox::RejectRole);
    const QString copy = box.CopyText();
    QVERIFY2(
        copy.contains("\nRetry   Save & Quit   \n") || copy.contains("\nSave & Quit   Retry   \n"),
        qPrintable(copy));
    QVERIFY(
        copy.startsWith("---------------------------\nCaption\n"
                        "---------------------------\nLine one\nline two\n"));
  }

  // While the box is up the window takes no clicks; afterwards it is active
  // again and takes them.
  void boxBlocksTheWindowAndGivesItBack() {
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    window.ClickButton();
    QCOMPARE(window.clicks, 1);

    BoxWatcher watcher([&](QMessageBox* box) {
      QVERIFY(QTest::qWaitForWindowExposed(box));
      window.ClickButton();
      QCOMPARE(window.clicks, 1);
    });
    RunGuarded([] { throw EConvertError("blocked"); });
    QCOMPARE(watcher.seen(), 1);
    QTRY_COMPARE(QApplication::activeWindow(), &window.widget);
    window.ClickButton();
    QCOMPARE(window.clicks, 2);
  }

  // A grab or a half-pressed button would otherwise outlive the box.
  void mouseIsReleasedBeforeTheBox() {
    Window window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
    window.widget.grabMouse();
    window.button->setDown(true);
    BoxWatcher watcher([&](QMessageBox*) {
      QCOMPARE(QWidget::mouseGrabber(), nullptr);
      QCOMPARE(window.button->isDown(), false);
    });
    RunGuarded([] { throw EConvertError("released"); });
    QCOMPARE(watcher.seen(), 1);
    QCOMPARE(window.clicks, 0);
  }

  // An error that is not the program's own gets the fatal report, and the
  // program goes on with the window that was active.
  void otherErrorGetsTheFatalBox() {
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    BoxWatcher watcher([](QMessageBox* box) {
      QCOMPARE(box->windowTitle(), QString(kFatalReportCaption));
      QCOMPARE(box->icon(), QMessageBox::Critical);
      QCOMPARE(box->windowModality(), Qt::ApplicationModal);
      const QString text = Message(box);
      QVERIFY2(text.startsWith("Exception std::runtime_error in module App_Reports.test at "),
               qPrintable(text));
      QVERIFY2(text.endsWith(".\n"), qPrintable(text));  // no message for a foreign error
      QVERIFY2(!text.contains(" at 00000000."), qPrintable(text));  // raised in our code
      QCOMPARE(TextLabel(box)->textFormat(), Qt::PlainText);
    });
    RunGuarded([] { ThrowNonProgramError(); });
    QCOMPARE(watcher.seen(), 1);
    QTRY_COMPARE(QApplication::activeWindow(), &window.widget);
  }

  // Closing the main form ends the loop; a close it refuses does not.
  // Runs last: the application has only one main form.
  // A window of fixed size that a window manager makes maximised or full
  // screen takes its own size back; a window that may be resized keeps the
  // state it was given.
  void aFixedSizeWindowTakesItsSizeBack_data() {
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("kept");
    QTest::newRow("fixed, full screen")
        << true << int(Qt::WindowFullScreen) << int(Qt::WindowNoState);
    QTest::newRow("fixed, maximised") << true << int(Qt::WindowMaximized) << int(Qt::WindowNoState);
    QTest::newRow("fixed, minimised")
        << true << int(Qt::WindowMinimized) << int(Qt::WindowMinimized);
    QTest::newRow("resizable, full screen")
        << false << int(Qt::WindowFullScreen) << int(Qt::WindowFullScreen);
  }
  void aFixedSizeWindowTakesItsSizeBack() {
    QFETCH(bool, fixed);
    QFETCH(int, state);
    QFETCH(int, kept);
    QWidget window;
    if (fixed) window.setFixedSize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setWindowState(Qt::WindowStates(state));
    QTest::qWait(50);
    QTRY_COMPARE(int(window.windowState()), kept);
  }

  void closingTheMainFormEndsTheLoop() {
    RefusingForm* form = nullptr;
    CreateMainForm(form);
    QVERIFY(form);
    QCOMPARE(KorvaltApplication::Instance()->MainForm(), form);
    QVERIFY(!form->isVisible());  // hidden until the loop starts

    int steps = 0;
    QTimer::singleShot(0, [&] {
      ++steps;
      QVERIFY(form->isVisible());
      form->close();  // refused
      QTimer::singleShot(0, [&] {
        ++steps;  // runs after the check that follows the close
        QTimer::singleShot(0, [&] {
          ++steps;
          form->refuse = false;
          form->close();
        });
      });
    });
    RunMessageLoop();
    QCOMPARE(steps, 3);
    QVERIFY(!form->isVisible());
  }
};

}  // namespace korvalt

int main(int argc, char** argv) {
  korvalt::KorvaltApplication app(argv[0]);
  korvalt::PrepareErrorMachinery();
  korvalt::InstallErrorBoxAccessibility();  // what the shell installs
  korvalt::ErrorReportTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "error_report_test.moc"
