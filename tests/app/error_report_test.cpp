// The error boxes and the event loop, on the offscreen platform. Errors are
// raised inside the real guard (RunGuarded), which hands them to the
// installed reporter; a watcher looks at the box that comes up and closes it.
//
// The executable is named App_Reports.test, so its title is "App_reports".
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <stdexcept>

#include "app/application.hpp"
#include "app/error_box.hpp"
#include "app/fatal_report.hpp"
#include "core/errors.hpp"
#include "ui/guard.hpp"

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
    QTest::newRow("no dot") << "Floating point overflow" << "Floating point overflow.";
    QTest::newRow("conversion") << "'abc' is not a valid floating point value"
                                << "'abc' is not a valid floating point value.";
    QTest::newRow("ends in a dot") << "Done." << "Done..";
    QTest::newRow("empty") << "" << ".";
    QTest::newRow("markup is text") << "<b>x</b>" << "<b>x</b>.";
    QTest::newRow("percent is text") << "5%" << "5%.";
    QTest::newRow("cyrillic") << "Готов" << "Готов.";
  }

  void boxShowsMessageAndDot() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    BoxWatcher watcher([&](QMessageBox* box) {
      QCOMPARE(box->windowTitle(), kTitle);
      QCOMPARE(box->text(), text);
      QCOMPARE(box->icon(), QMessageBox::Critical);
      QCOMPARE(box->windowModality(), Qt::ApplicationModal);
      QCOMPARE(box->buttons().size(), 1);
      QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
      // What is on screen is the text as it stands, never markup.
      QLabel* label = TextLabel(box);
      QVERIFY(label);
      QCOMPARE(label->text(), text);
      QCOMPARE(label->textFormat(), Qt::PlainText);
    });
    RunGuarded([&] { throw EConvertError(message.toStdString()); });
    QCOMPARE(watcher.seen(), 1);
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
    QCOMPARE(QGuiApplication::clipboard()->text(),
             "---------------------------\n" + kTitle +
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
    QVERIFY2(copy.contains("\nRetry   Save & Quit   \n") ||
                 copy.contains("\nSave & Quit   Retry   \n"),
             qPrintable(copy));
    QVERIFY(copy.startsWith("---------------------------\nCaption\n"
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
      const QString text = box->text();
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
  korvalt::KorvaltApplication app(argc, argv);
  korvalt::PrepareErrorMachinery();
  korvalt::ErrorReportTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "error_report_test.moc"
