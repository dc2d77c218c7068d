// SPDX-License-Identifier: MIT
// The edit boxes as a user meets them: a text the program writes is shown
// from its first character, nothing typed or pasted is cut, and a selection
// is hidden while its box does not have the focus and comes back with it.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QScopeGuard>
#include <QTest>
#include <memory>

#include "tests/ui/named_control.hpp"
#include "tests/ui/window_fixture.hpp"

using korvalt::test::ButtonNamed;
using korvalt::test::EditNamed;

using korvalt::test::ClickOn;
using korvalt::test::Key;
using korvalt::test::ReportedErrors;

namespace {

QLineEdit* Box(TfGen& w, const QByteArray& name) {
  const std::pair<const char*, QLineEdit*> all[] = {
      {"eM", EditNamed(w, "eM")},   {"eS", EditNamed(w, "eS")},        {"eN", EditNamed(w, "eN")},
      {"eB0", EditNamed(w, "eB0")}, {"ef", EditNamed(w, "ef")},        {"eEd", EditNamed(w, "eEd")},
      {"eE0", EditNamed(w, "eE0")}, {"eReady", EditNamed(w, "eReady")}};
  for (const auto& [n, box] : all)
    if (name == n) return box;
  return nullptr;
}

const QList<QByteArray> kAllBoxes = {"eM", "eS", "eN", "eB0", "ef", "eEd", "eE0", "eReady"};

// The box as drawn, next to a fresh edit box of the same size, font and
// text whose caret was put at the start: the two must look the same.
void ExpectShownFromTheStart(QLineEdit* box) {
  QLineEdit reference(box->parentWidget());
  reference.setFont(box->font());
  reference.setGeometry(box->geometry());
  reference.setMaxLength(box->maxLength());
  reference.setText(box->text());
  reference.setCursorPosition(0);
  reference.show();
  QCOMPARE(box->grab().toImage(), reference.grab().toImage());
  QCOMPARE(box->cursorPosition(), 0);
  QVERIFY(!box->hasSelectedText());
}

// How many pixels of box are drawn in a selection colour.
int SelectionPixels(QLineEdit* box) {
  const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb colours[] = {box->palette().color(QPalette::Active, QPalette::Highlight).rgb(),
                          box->palette().color(QPalette::Inactive, QPalette::Highlight).rgb()};
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      for (QRgb c : colours)
        if (image.pixel(x, y) == c) {
          ++count;
          break;
        }
  return count;
}

void Paste(TfGen& w, QLineEdit* box, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  ClickOn(w, box);
  Key(w, Qt::Key_A, Qt::ControlModifier);
  Key(w, Qt::Key_V, Qt::ControlModifier);
}

QStringList Results(TfGen& w) {
  return {EditNamed(w, "eEd")->text(), EditNamed(w, "eE0")->text(), EditNamed(w, "eReady")->text()};
}

}  // namespace

class EditBoxTest : public korvalt::test::ShownWindowTest {
  Q_OBJECT

 private slots:
  void initialTextsShowTheirStart() {
    for (const QByteArray& name : kAllBoxes) {
      ExpectShownFromTheStart(Box(*window_, name));
      if (QTest::currentTestFailed()) QFAIL(name.constData());
    }
  }

  // Results longer than their box: Calculate writes them, Clear empties
  // the boxes, and a second Calculate writes them again.
  void writtenResultsShowTheirStart_data() {
    QTest::addColumn<QString>("f");
    QTest::addColumn<QString>("ed");
    QTest::newRow("tiny") << "1E-100"
                          << "1.909E-100";
    QTest::newRow("huge") << "1E3999"
                          << "1.909E3999";
    QTest::newRow("negative exponent, four digits") << "1E-4000"
                                                    << "1.909E-4000";
  }
  void writtenResultsShowTheirStart() {
    QFETCH(QString, f);
    QFETCH(QString, ed);
    TfGen& w = *window_;
    EditNamed(w, "ef")->setText(f);
    for (int round = 0; round < 2; ++round) {
      ClickOn(w, ButtonNamed(w, "bProcess"));
      QCOMPARE(EditNamed(w, "eEd")->text(), ed);
      for (QLineEdit* box : {EditNamed(w, "eEd"), EditNamed(w, "eE0"), EditNamed(w, "eReady")}) {
        ExpectShownFromTheStart(box);
        if (QTest::currentTestFailed()) return;
      }
      ClickOn(w, ButtonNamed(w, "bClear"));
      for (QLineEdit* box : {EditNamed(w, "eEd"), EditNamed(w, "eE0"), EditNamed(w, "eReady")}) {
        ExpectShownFromTheStart(box);
        if (QTest::currentTestFailed()) return;
      }
    }
    // Also when the box written has the focus: Enter in Ed.
    ClickOn(w, EditNamed(w, "eEd"));
    Key(w, Qt::Key_Return);
    QCOMPARE(EditNamed(w, "eEd")->text(), ed);
    QCOMPARE(EditNamed(w, "eEd")->cursorPosition(), 0);
    QVERIFY(!EditNamed(w, "eEd")->hasSelectedText());
    QCOMPARE(ReportedErrors::count, 0);
  }

  // A long paste is kept whole and read whole: the last digit counts.
  void longPastesAreKeptAndRead_data() {
    QTest::addColumn<int>("zeros");
    QTest::addColumn<QString>("n");  // what the paste amounts to
    QTest::newRow("40,000 zeros then 5") << 40000 << "5";
    QTest::newRow("32,767 zeros then 7") << 32767 << "7";
    QTest::newRow("1 MB ending in 6") << (1 << 20) - 1 << "6";
  }
  void longPastesAreKeptAndRead() {
    QFETCH(int, zeros);
    QFETCH(QString, n);
    TfGen& w = *window_;
    EditNamed(w, "eM")->setText(n);
    ClickOn(w, ButtonNamed(w, "bProcess"));
    const QStringList expected = Results(w);
    ClickOn(w, ButtonNamed(w, "bClear"));

    const QString pasted = QString(zeros, QLatin1Char('0')) + n;
    Paste(w, EditNamed(w, "eM"), pasted);
    QCOMPARE(EditNamed(w, "eM")->text().size(), pasted.size());
    QVERIFY(EditNamed(w, "eM")->text() == pasted);
    ClickOn(w, ButtonNamed(w, "bProcess"));
    QCOMPARE(Results(w), expected);
    QCOMPARE(ReportedErrors::count, 0);
  }

  // A paste keeps its text up to the first line break or NUL, and a
  // byte-order mark is a character like any other: the box holds the
  // same text, and gives the same result, in both editions.
  void pasteKeepsTheFirstLine_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("error");  // the message of the Calculate after it, if any
    const QString nothing = "'' is not a valid floating point value";
    const QString bom(QChar(0xFEFF));  // QString::fromUtf16 would drop it
    QTest::newRow("5 LF 6") << "5\n6"
                            << "5" << QString();
    QTest::newRow("5 LF abc") << "5\nabc"
                              << "5" << QString();
    QTest::newRow("LF 5") << "\n5"
                          << "" << nothing;
    QTest::newRow("5 NUL 6") << QString::fromUtf16(
                                    u"5\0"
                                    u"6",
                                    3)
                             << "5" << QString();
    QTest::newRow("NUL 5") << QString::fromUtf16(
                                  u"\0"
                                  u"5",
                                  2)
                           << "" << nothing;
    QTest::newRow("BOM 5") << bom + "5" << bom + "5"
                           << "'" + bom + "5' is not a valid floating point value";
    QTest::newRow("5 CR LF 6") << "5\r\n6"
                               << "5" << QString();
  }
  void pasteKeepsTheFirstLine() {
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, error);
    TfGen& w = *window_;
    EditNamed(w, "ef")->setText("5");
    ClickOn(w, ButtonNamed(w, "bProcess"));
    const QStringList computed = Results(w);
    ClickOn(w, ButtonNamed(w, "bClear"));
    const QStringList cleared = Results(w);

    Paste(w, EditNamed(w, "ef"), pasted);
    QVERIFY2(EditNamed(w, "ef")->text() == kept,
             qPrintable(EditNamed(w, "ef")->text().toUtf8().toHex()));
    ClickOn(w, ButtonNamed(w, "bProcess"));
    if (error.isEmpty()) {
      QCOMPARE(ReportedErrors::count, 0);
      QCOMPARE(Results(w), computed);
    } else {
      QCOMPARE(ReportedErrors::count, 1);
      QCOMPARE(QString::fromStdString(ReportedErrors::message), error);
      QCOMPARE(Results(w), cleared);
    }
  }

  // The context menu's Paste and the middle button's paste of the X
  // selection go by the same rule.
  void everyPasteKeepsTheFirstLine() {
    TfGen& w = *window_;
    QGuiApplication::clipboard()->setText("7\n8");
    ClickOn(w, EditNamed(w, "ef"));
    EditNamed(w, "ef")->selectAll();
    QTest::mouseClick(korvalt::test::Handle(w), Qt::RightButton, Qt::NoModifier,
                      EditNamed(w, "ef")->mapTo(&w, EditNamed(w, "ef")->rect().center()));
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
      if (a->text().startsWith(QString::fromUtf8("В&ставить"))) paste = a;
    QVERIFY(paste);
    paste->trigger();
    menu->close();
    QCOMPARE(EditNamed(w, "ef")->text(), QString("7"));
    if (QGuiApplication::clipboard()->supportsSelection()) {
      QGuiApplication::clipboard()->setText("9\n0", QClipboard::Selection);
      EditNamed(w, "ef")->clear();
      QTest::mouseClick(EditNamed(w, "ef"), Qt::MiddleButton);
      QCOMPARE(EditNamed(w, "ef")->text(), QString("9"));
    }
  }

  // A text dragged from another program and dropped into a box goes by the
  // paste rule; the UTF-8 form, offered beside plain text, keeps a
  // byte-order mark, as a paste's does.
  void dropKeepsTheFirstLine_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("dropped");
    QTest::addColumn<QString>("kept");
    const QString text = "text/plain";
    const QString utf8 = "text/plain;charset=utf-8";
    QTest::newRow("5 LF 6") << text << QByteArray("5\n6") << "5";
    QTest::newRow("5 CR LF 6") << text << QByteArray("5\r\n6") << "5";
    QTest::newRow("LF 5") << text << QByteArray("\n5") << "";
    QTest::newRow("5 NUL 6, UTF-8") << utf8
                                    << QByteArray(
                                           "5\0"
                                           "6",
                                           3)
                                    << "5";
    QTest::newRow("12 LF 34, UTF-8") << utf8 << QByteArray("12\n34") << "12";
    QTest::newRow("BOM 5, UTF-8") << utf8
                                  << QByteArray(
                                         "\xef\xbb\xbf"
                                         "5")
                                  << QString(QChar(0xFEFF)) + "5";
    QTest::newRow("5 LINE SEPARATOR 6, UTF-8") << utf8
                                               << QByteArray(
                                                      "5\xe2\x80\xa8"
                                                      "6")
                                               << "5";
    QTest::newRow("5 PARAGRAPH SEPARATOR 6, UTF-8") << utf8
                                                    << QByteArray(
                                                           "5\xe2\x80\xa9"
                                                           "6")
                                                    << "5";
    QTest::newRow("whole") << text << QByteArray("0.5") << "0.5";
  }
  void dropKeepsTheFirstLine() {
    QFETCH(QString, format);
    QFETCH(QByteArray, dropped);
    QFETCH(QString, kept);
    QLineEdit* box = EditNamed(*window_, "ef");
    box->clear();
    QMimeData mime;
    mime.setData(format, dropped);
    // Beside the UTF-8 form, plain text as Qt decodes it, without the mark.
    if (format != "text/plain") mime.setData("text/plain", QString::fromUtf8(dropped).toUtf8());
    const QPointF at = box->rect().center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &drop);
    QVERIFY(drop.isAccepted());
    QVERIFY2(box->text() == kept, qPrintable(box->text().toUtf8().toHex()));
    QCOMPARE(ReportedErrors::count, 0);
  }

  // A typed character reaches the box as it was typed. Qt's X11 keyboard
  // hands the key of a byte-order mark on with its keysym and no text.
  void typedFormatCharactersAreKept_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<quint32>("keysym");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    const QString bom(QChar(0xFEFF));
    const QString zwsp(QChar(0x200B));
    QTest::newRow("BOM, X11") << false << "" << 0 << quint32(0x100feff) << "" << bom;
    QTest::newRow("5 BOM, X11") << false << "5" << 0 << quint32(0x100feff) << ""
                                << "5" + bom;
    QTest::newRow("BOM with its text")
        << false << "5" << 0 << quint32(0x100feff) << bom << "5" + bom;
    QTest::newRow("zero-width space")
        << false << "5" << 0x200B << quint32(0x100200b) << zwsp << "5" + zwsp;
    QTest::newRow("Shift alone") << false << "5" << int(Qt::Key_Shift) << quint32(0xffe1) << ""
                                 << "5";
    QTest::newRow("BOM, X11, read-only") << true << "" << 0 << quint32(0x100feff) << ""
                                         << "";
  }
  void typedFormatCharactersAreKept() {
    QFETCH(bool, readOnly);
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(quint32, keysym);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QLineEdit* box = EditNamed(*window_, "ef");
    box->setReadOnly(readOnly);
    const auto writable = qScopeGuard([box] { box->setReadOnly(false); });
    box->setText(before);
    box->end(false);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, 8, keysym, 0, text);
    QCoreApplication::sendEvent(box, &press);
    QVERIFY2(box->text() == after, qPrintable(box->text().toUtf8().toHex()));
    QCOMPARE(ReportedErrors::count, 0);
  }

  void aLongNonNumberIsKeptAndRejected() {
    TfGen& w = *window_;
    const QString pasted(1 << 20, QLatin1Char('x'));
    Paste(w, EditNamed(w, "eS"), pasted);
    QVERIFY(EditNamed(w, "eS")->text() == pasted);
    ClickOn(w, ButtonNamed(w, "bProcess"));
    QCOMPARE(ReportedErrors::count, 1);
    QCOMPARE(QByteArray::fromStdString(ReportedErrors::className), QByteArray("EConvertError"));
    QVERIFY(EditNamed(w, "eS")->text() == pasted);
  }

  // Every box, results and status included, keeps what is pasted into it
  // and what is typed after it.
  void everyBoxKeepsLongTexts_data() {
    QTest::addColumn<QByteArray>("box");
    for (const QByteArray& name : kAllBoxes) QTest::newRow(name.constData()) << name;
  }
  void everyBoxKeepsLongTexts() {
    QFETCH(QByteArray, box);
    TfGen& w = *window_;
    QLineEdit* e = Box(w, box);
    const QString pasted(32767, QLatin1Char('1'));
    Paste(w, e, pasted);
    QCOMPARE(e->text().size(), pasted.size());
    Key(w, Qt::Key_End);
    Key(w, Qt::Key_2);
    Key(w, Qt::Key_3);
    QCOMPARE(e->text().size(), pasted.size() + 2);
    QVERIFY(e->text().endsWith(QLatin1String("123")));
  }

  // A selection is not drawn while its box lacks the focus, whether the
  // focus went to another control or to another window; when the window
  // is active again the box has its selection back as it was, caret and all.
  void selectionHiddenWithoutTheFocus_data() {
    QTest::addColumn<bool>("otherWindow");  // else another control of this one
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");  // negative: the caret at the start
    QTest::newRow("another window, all of it") << true << 0 << 4;
    QTest::newRow("another window, caret at the start") << true << 1 << -2;
    QTest::newRow("another window, part") << true << 2 << 2;
    QTest::newRow("another control") << false << 0 << 4;
  }
  void selectionHiddenWithoutTheFocus() {
    QFETCH(bool, otherWindow);
    QFETCH(int, start);
    QFETCH(int, length);
    TfGen& w = *window_;
    QLineEdit* box = EditNamed(w, "eB0");  // "0.25"
    ClickOn(w, box);
    if (length < 0) {
      box->setSelection(start - length, length);
    } else {
      box->setSelection(start, length);
    }
    const QString selected = box->selectedText();
    const int selectionStart = box->selectionStart();
    const int caret = box->cursorPosition();
    QVERIFY(!selected.isEmpty());
    QVERIFY(SelectionPixels(box) > 0);

    std::unique_ptr<QWidget> other;
    if (otherWindow) {
      other = std::make_unique<QWidget>();
      other->resize(100, 50);
      other->show();
      other->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(other.get()));
    } else {
      ClickOn(w, EditNamed(w, "eS"));
      QCOMPARE(QApplication::focusWidget(), EditNamed(w, "eS"));
    }
    QCOMPARE(SelectionPixels(box), 0);
    if (!otherWindow) return;  // coming back by Tab or click selects anew

    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->selectedText(), selected);
    QCOMPARE(box->selectionStart(), selectionStart);
    QCOMPARE(box->cursorPosition(), caret);
    QVERIFY(SelectionPixels(box) > 0);
  }

  // A text written while the box was away has no old selection to return.
  void aNewTextDropsTheHiddenSelection() {
    TfGen& w = *window_;
    ClickOn(w, EditNamed(w, "eEd"));
    EditNamed(w, "eEd")->setText(QStringLiteral("typed"));
    EditNamed(w, "eEd")->selectAll();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    ButtonNamed(w, "bProcess")->click();  // Calculate writes Ed
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), EditNamed(w, "eEd"));
    QCOMPARE(EditNamed(w, "eEd")->text(), QStringLiteral("1.909"));
    QVERIFY(!EditNamed(w, "eEd")->hasSelectedText());
  }
};

QTEST_MAIN(EditBoxTest)
#include "edit_box_test.moc"
