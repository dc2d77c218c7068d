// SPDX-License-Identifier: MIT
// The main window as built: its controls' places, fonts and colours, the
// window's own settings, the icon, the accessible names, and the two
// commands run through the buttons.
#include <QAccessible>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMenuBar>
#include <QTimer>
#include <QPalette>
#include <QSet>
#include <memory>

#include "tests/ui/named_control.hpp"
#include "tests/ui/window_fixture.hpp"
#include "ui/font.hpp"
#include "ui/icon.hpp"
#include "ui/layout.hpp"

using korvalt::test::ButtonNamed;
using korvalt::test::EditNamed;
using korvalt::test::GroupNamed;
using korvalt::test::LabelNamed;

using korvalt::test::ClickOn;
using korvalt::test::Key;
using korvalt::test::ReportedErrors;

namespace {

QWidget* ByName(TfGen& w, const QByteArray& name) {
  return korvalt::test::Named(w, std::string_view(name.constData(), name.size()));
}

QString U(const char* text) { return QString::fromUtf8(text); }

// The columns and rows of image that are not the background colour.
struct Ink {
  const QImage& image;
  QRgb background;
  bool At(int x, int y) const { return image.pixel(x, y) != background; }
};

QStringList Texts(TfGen& w) {
  QStringList texts;
  for (QLineEdit* e : korvalt::test::Boxes(w)) texts << e->text();
  return texts;
}

}  // namespace

class WindowTest : public korvalt::test::ShownWindowTest {
  Q_OBJECT

 private slots:
  void windowSettings() {
    TfGen& w = *window_;
    QCOMPARE(w.windowTitle(), QStringLiteral("Korvalt V1.0"));
    QCOMPARE(w.size(), QSize(502, 223));
    QCOMPARE(w.minimumSize(), QSize(502, 223));
    QCOMPARE(w.maximumSize(), QSize(502, 223));
    const Qt::WindowFlags flags = w.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.findChildren<QMenuBar*>().isEmpty());
    QVERIFY(!w.isModal());
    QVERIFY(!w.windowIcon().isNull());
  }

  // The window is centred on the primary screen by its outer size when it
  // is first shown; the offscreen screen has no frames, so outer = client.
  void firstShowCentres() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = window_->frameGeometry();
    QCOMPARE(frame.left(), std::max(0, (screen.width() - frame.width()) / 2));
    QCOMPARE(frame.top(), std::max(0, (screen.height() - frame.height()) / 2));
    window_->hide();
    window_->move(5, 7);
    window_->show();
    QCOMPARE(window_->frameGeometry().topLeft(), QPoint(5, 7));
  }

  void geometry_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("parent");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("sizedToText");
    struct Row {
      const char* name;
      const char* parent;
      QRect rect;
      bool sizedToText;
    };
    const Row rows[] = {
        {"Label8", "window", {8, 8, 489, 13}, false},
        {"Label10", "window", {0, 24, 497, 13}, false},
        {"Label9", "window", {8, 40, 489, 13}, false},
        {"GroupBox1", "window", {16, 64, 249, 145}, false},
        {"eM", "GroupBox1", {8, 16, 57, 21}, false},
        {"Label1", "GroupBox1", {72, 24, 88, 13}, true},
        {"eS", "GroupBox1", {8, 40, 57, 21}, false},
        {"Label2", "GroupBox1", {72, 48, 130, 13}, true},
        {"eN", "GroupBox1", {8, 64, 57, 21}, false},
        {"Label4", "GroupBox1", {72, 72, 126, 13}, true},
        {"eB0", "GroupBox1", {8, 88, 57, 21}, false},
        {"Label3", "GroupBox1", {72, 96, 163, 13}, true},
        {"ef", "GroupBox1", {8, 112, 57, 21}, false},
        {"Label5", "GroupBox1", {72, 120, 146, 13}, true},
        {"GroupBox2", "window", {280, 64, 209, 73}, false},
        {"eEd", "GroupBox2", {8, 16, 57, 21}, false},
        {"Label6", "GroupBox2", {72, 24, 104, 13}, true},
        {"eE0", "GroupBox2", {8, 40, 57, 21}, false},
        {"Label7", "GroupBox2", {72, 48, 68, 13}, true},
        {"eReady", "window", {280, 144, 209, 21}, false},
        {"bProcess", "window", {280, 184, 65, 25}, false},
        {"bClear", "window", {352, 184, 65, 25}, false},
        {"bbExit", "window", {424, 184, 67, 25}, false},
    };
    for (const Row& r : rows)
      QTest::newRow(r.name) << QByteArray(r.name) << QByteArray(r.parent) << r.rect
                            << r.sizedToText;
  }
  void geometry() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, parent);
    QFETCH(QRect, rect);
    QFETCH(bool, sizedToText);
    TfGen& w = *window_;
    QWidget* widget = ByName(w, name);
    QVERIFY(widget);
    QWidget* expectedParent = parent == "window" ? &w : ByName(w, parent);
    QCOMPARE(widget->parentWidget(), expectedParent);
    const QRect g = widget->geometry();
    if (!sizedToText) {
      QCOMPARE(g, rect);
      return;
    }
    // A label beside a box keeps its left and top edge and its height and
    // is as wide as its text, which must stay inside the group box's frame.
    auto* label = qobject_cast<QLabel*>(widget);
    QVERIFY(label);
    QCOMPARE(g.topLeft(), rect.topLeft());
    QCOMPARE(g.height(), rect.height());
    QCOMPARE(g.width(), label->fontMetrics().horizontalAdvance(label->text()));
    QVERIFY2(g.right() < expectedParent->width() - 2, name);
  }

  // The layout table is also the window's source of truth: it must agree
  // with the places above at the design density.
  void layoutTableMatchesTheWindow() {
    TfGen& w = *window_;
    for (const korvalt::ControlRow& c : korvalt::DesignLayout().controls) {
      QWidget* widget = ByName(w, QByteArray(c.name.data(), c.name.size()));
      QVERIFY(widget);
      QCOMPARE(widget->pos(), QPoint(c.rect.left, c.rect.top));
    }
  }

  void noTwoControlsOverlap() {
    TfGen& w = *window_;
    const QList<QWidget*> parents = {&w, GroupNamed(w, "GroupBox1"), GroupNamed(w, "GroupBox2")};
    for (QWidget* parent : parents) {
      const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
      for (qsizetype i = 0; i < children.size(); ++i) {
        QVERIFY(QRect(QPoint(0, 0), parent->size()).contains(children[i]->geometry()));
        for (qsizetype j = i + 1; j < children.size(); ++j)
          QVERIFY2(!children[i]->geometry().intersects(children[j]->geometry()),
                   qPrintable(children[i]->metaObject()->className() + QLatin1Char(' ') +
                              QString::number(i) + QLatin1Char('/') + QString::number(j)));
      }
    }
  }

  // DejaVu Sans at 11 pixels everywhere, whatever the application's default
  // font; its line is 13 pixels high, the height the layout is drawn for.
  void fontsAndColours() {
    QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 17, QFont::Bold, true));
    TfGen w;  // built under a deliberately different default font
    QApplication::setFont(QFont());
    QCOMPARE(korvalt::TextHeight(w.font(), &w), 13);
    QList<QWidget*> all = w.findChildren<QWidget*>();
    all << &w;
    for (QWidget* widget : all) {
      if (widget->parentWidget() != &w && widget->parentWidget() != GroupNamed(w, "GroupBox1") &&
          widget->parentWidget() != GroupNamed(w, "GroupBox2") && widget != &w)
        continue;  // the inner parts of the standard controls
      const QFontInfo info(widget->font());
      QCOMPARE(info.family(), QStringLiteral("DejaVu Sans"));
      QCOMPARE(info.pixelSize(), 11);
      QVERIFY(!info.bold());
      QVERIFY(!info.italic());
      QCOMPARE(QFontMetrics(widget->font()).height(), 13);
    }
    const std::pair<QLabel*, QColor> coloured[] = {{LabelNamed(w, "Label8"), QColor(0, 0, 255)},
                                                   {LabelNamed(w, "Label10"), QColor(0, 0, 255)},
                                                   {LabelNamed(w, "Label9"), QColor(128, 0, 0)}};
    for (const auto& [label, colour] : coloured) {
      QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), colour);
      QCOMPARE(label->palette().color(QPalette::Inactive, QPalette::WindowText), colour);
      QVERIFY(label->alignment() & Qt::AlignHCenter);
    }
    QCOMPARE(LabelNamed(w, "Label1")->palette().color(QPalette::WindowText),
             w.palette().color(QPalette::WindowText));
    QVERIFY(LabelNamed(w, "Label1")->alignment() & Qt::AlignLeft);
  }

  void textsAndFocusPolicies() {
    TfGen& w = *window_;
    const std::pair<QWidget*, const char*> texts[] = {
        {LabelNamed(w, "Label8"), "Расчет выходного напряжения n - полюсного низкооборотного"},
        {LabelNamed(w, "Label10"), "электрогенератора на постоянных магнитах"},
        {LabelNamed(w, "Label1"), "Число полюсов n"},
        {LabelNamed(w, "Label2"), "Площадь полюса S, кв. м"},
        {LabelNamed(w, "Label4"), "Число витков катушки N"},
        {LabelNamed(w, "Label3"), "Макс. индукция в зазоре B0, Тл"},
        {LabelNamed(w, "Label5"), "Частота вращения f, об./сек"},
        {LabelNamed(w, "Label6"), "Действ. значение, В"},
        {LabelNamed(w, "Label7"), "Амплитуда, В"},
        {EditNamed(w, "eM"), "6"},
        {EditNamed(w, "eS"), "0.0003"},
        {EditNamed(w, "eN"), "500"},
        {EditNamed(w, "eB0"), "0.25"},
        {EditNamed(w, "ef"), "1"},
        {EditNamed(w, "eEd"), ""},
        {EditNamed(w, "eE0"), ""},
        {EditNamed(w, "eReady"), "Готов ..."},
        {ButtonNamed(w, "bProcess"), "Расчет"},
        {ButtonNamed(w, "bClear"), "Очистить"},
        {ButtonNamed(w, "bbExit"), "Выход"},
        {GroupNamed(w, "GroupBox1"), "Параметры генератора:"},
        {GroupNamed(w, "GroupBox2"), "Выходное напряжение:"}};
    for (const auto& [widget, text] : texts) {
      QString actual;
      if (auto* l = qobject_cast<QLabel*>(widget))
        actual = l->text();
      else if (auto* e = qobject_cast<QLineEdit*>(widget))
        actual = e->text();
      else if (auto* b = qobject_cast<QPushButton*>(widget))
        actual = b->text();
      else if (auto* g = qobject_cast<QGroupBox*>(widget))
        actual = g->title();
      QCOMPARE(actual, U(text));
      QVERIFY(!actual.contains(QLatin1Char('&')));
    }
    // The credit line names the developers in one Russian line.
    QVERIFY(LabelNamed(w, "Label9")->text().contains(U("Разработчики")));
    QVERIFY(!LabelNamed(w, "Label9")->text().contains(QLatin1Char('\n')));
    QVERIFY(!LabelNamed(w, "Label9")->text().contains(QLatin1Char('@')));

    for (QLineEdit* e : korvalt::test::Boxes(w)) {
      QVERIFY(!e->isReadOnly());
      QVERIFY(e->focusPolicy() & Qt::TabFocus);
      QVERIFY(e->focusPolicy() & Qt::ClickFocus);
    }
    for (QWidget* nofocus : {static_cast<QWidget*>(GroupNamed(w, "GroupBox1")),
                             static_cast<QWidget*>(GroupNamed(w, "GroupBox2")),
                             static_cast<QWidget*>(LabelNamed(w, "Label1")),
                             static_cast<QWidget*>(LabelNamed(w, "Label9"))})
      QCOMPARE(nofocus->focusPolicy(), Qt::NoFocus);
    QVERIFY(ButtonNamed(w, "bProcess")->isDefault());
    QVERIFY(!ButtonNamed(w, "bClear")->isDefault() && !ButtonNamed(w, "bbExit")->isDefault());
    for (QPushButton* b : korvalt::test::Buttons(w)) QVERIFY(b->autoDefault());
    // The Exit glyph is the program's own 18 x 18 door, drawn at its size.
    QCOMPARE(ButtonNamed(w, "bbExit")->iconSize(), QSize(18, 18));
    const QImage door = ButtonNamed(w, "bbExit")->icon().pixmap(QSize(18, 18)).toImage();
    QCOMPARE(door.size(), QSize(18, 18));
    QCOMPARE(door.pixelColor(3, 1), QColor(Qt::black));
    QCOMPARE(door.pixelColor(0, 0).alpha(), 0);
    QVERIFY(ButtonNamed(w, "bProcess")->icon().isNull());
  }

  void accessibleNames_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("accessible");
    QTest::addColumn<int>("role");
    const std::tuple<const char*, const char*, QAccessible::Role> rows[] = {
        {"eM", "Число полюсов n", QAccessible::EditableText},
        {"eS", "Площадь полюса S, кв. м", QAccessible::EditableText},
        {"eN", "Число витков катушки N", QAccessible::EditableText},
        {"eB0", "Макс. индукция в зазоре B0, Тл", QAccessible::EditableText},
        {"ef", "Частота вращения f, об./сек", QAccessible::EditableText},
        {"eEd", "Действ. значение, В", QAccessible::EditableText},
        {"eE0", "Амплитуда, В", QAccessible::EditableText},
        {"eReady", "Состояние", QAccessible::EditableText},
        {"bProcess", "Расчет", QAccessible::Button},
        {"bClear", "Очистить", QAccessible::Button},
        {"bbExit", "Выход", QAccessible::Button},
        {"GroupBox1", "Параметры генератора:", QAccessible::Grouping},
        {"GroupBox2", "Выходное напряжение:", QAccessible::Grouping},
    };
    for (const auto& [name, accessible, role] : rows)
      QTest::newRow(name) << QByteArray(name) << U(accessible) << int(role);
  }
  void accessibleNames() {
    QFETCH(QByteArray, name);
    QFETCH(QString, accessible);
    QFETCH(int, role);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(ByName(*window_, name));
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), accessible);
    QCOMPARE(int(iface->role()), role);
  }

  void windowAccessibleName() {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window_.get());
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Korvalt V1.0"));
  }

  // Each group box: the top edge of its frame runs through the middle of
  // the caption line and is broken by the caption; every control of the
  // box stands inside the frame, clear of its lines.
  void groupBoxFrames_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("GroupBox1") << QByteArray("GroupBox1");
    QTest::newRow("GroupBox2") << QByteArray("GroupBox2");
  }
  void groupBoxFrames() {
    QFETCH(QByteArray, name);
    auto* box = qobject_cast<QGroupBox*>(ByName(*window_, name));
    QVERIFY(box);
    const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), box->size());
    const Ink ink{image, box->palette().color(QPalette::Window).rgb()};
    const int w = image.width(), h = image.height();
    const int lineHeight = QFontMetrics(box->font()).height();
    const int middle = lineHeight / 2;

    // The frame's edges, found on the picture away from the caption.
    int top = -1;
    for (int y = 0; y < h && top < 0; ++y)
      if (ink.At(w - 4, y)) top = y;
    QCOMPARE(top, middle);
    int left = -1, right = -1, bottom = -1;
    for (int x = 0; x < w && left < 0; ++x)
      if (ink.At(x, h / 2)) left = x;
    for (int x = w - 1; x >= 0 && right < 0; --x)
      if (ink.At(x, h / 2)) right = x;
    for (int y = h - 1; y >= 0 && bottom < 0; --y)
      if (ink.At(w / 2, y)) bottom = y;
    QVERIFY(left >= 0 && right > left && bottom > top);

    // The caption's ink, on the caption line, left and right.
    int captionLeft = w, captionRight = -1;
    for (int y = 0; y < lineHeight; ++y)
      for (int x = left + 2; x < right - 1; ++x)
        if (y != top && y != top + 1 && ink.At(x, y)) {
          captionLeft = std::min(captionLeft, x);
          captionRight = std::max(captionRight, x);
        }
    QVERIFY(captionRight > captionLeft);
    // The frame line runs up to the caption on the left and on from it on
    // the right, and the caption's background breaks it on both sides.
    for (int x = left; x < captionLeft - 3; ++x)
      QVERIFY2(ink.At(x, top), qPrintable(QString::number(x)));
    for (int x = captionRight + 4; x <= right; ++x)
      QVERIFY2(ink.At(x, top), qPrintable(QString::number(x)));
    QVERIFY(!ink.At(captionLeft - 1, top));
    QVERIFY(!ink.At(captionRight + 1, top));

    // Every control clear of the frame's lines (two pixels each, etched).
    const QList<QWidget*> children = box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QVERIFY(!children.isEmpty());
    for (const QWidget* child : children) {
      const QRect g = child->geometry();
      QVERIFY2(g.top() > top + 1 && g.left() > left + 1 && g.right() < right - 1 &&
                   g.bottom() < bottom - 1,
               qPrintable(child->metaObject()->className() + QString(" at ") +
                          QString::number(g.left()) + "," + QString::number(g.top())));
    }
  }

  // Qt's own texts in the window are Russian: the edit box context menu.
  // The error box's button keeps its caption "OK".
  void contextMenuIsRussian() {
    TfGen& w = *window_;
    ClickOn(w, EditNamed(w, "eM"));
    EditNamed(w, "eM")->selectAll();
    QStringList texts;
    int selectionShown = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (const QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
      // The menu works on the selection, which stays on show meanwhile.
      const QImage box = EditNamed(w, "eM")->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QRgb highlight = EditNamed(w, "eM")->palette().color(QPalette::Highlight).rgb();
      selectionShown = 0;
      for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) selectionShown += box.pixel(x, y) == highlight;
      menu->close();
    });
    poll.start(5);
    QTest::mouseClick(korvalt::test::Handle(w), Qt::RightButton, Qt::NoModifier,
                      EditNamed(w, "eM")->mapTo(&w, EditNamed(w, "eM")->rect().center()));
    QTRY_VERIFY(!texts.isEmpty());
    poll.stop();
    QCOMPARE(texts.size(), 7);  // undo, redo, cut, copy, paste, delete, select all
    for (const QString& text : texts) {
      const QString caption = text.section(QLatin1Char('\t'), 0, 0);
      bool cyrillic = false, latin = false;
      for (QChar c : caption) {
        cyrillic = cyrillic || (c.script() == QChar::Script_Cyrillic);
        latin = latin || (c.script() == QChar::Script_Latin);
      }
      QVERIFY2(cyrillic && !latin, qPrintable(text));
    }
    QVERIFY(selectionShown > 0);
    // The offscreen platform may hand the activation to the closed menu late
    // and then leave the window inactive; a desktop gives it back to the
    // window, and so does this.
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QTest::qWait(20);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(EditNamed(w, "eM")->selectedText(), QStringLiteral("6"));

    QMessageBox box(QMessageBox::Critical, QString(), QStringLiteral("x"), QMessageBox::Ok);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
  }

  // The program's two pictures: 32 x 32, and a hand-drawn 16 x 16 for title
  // bars (the same symbol, not the large one shrunk). Each has a 16-colour
  // palette, every pixel opaque, a black border around light grey, the
  // generator's circle in black with a lead above and below it on the middle
  // column, and one period of a sine inside the circle, clear of its sides.
  // The icon, the window's too, offers both sizes.
  void icons_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("circle");      // dark pixels across the middle row, first to last
    QTest::addColumn<int>("leadTop");     // first dark pixel on the middle column
    QTest::addColumn<int>("circleTop");   // first row inside the circle's outline there
    QTest::addColumn<int>("circleEnd");   // one past the last
    QTest::addColumn<int>("leadBottom");  // last dark pixel on the middle column
    // image, then size, circle, leadTop, circleTop, circleEnd, leadBottom
    QTest::newRow("32") << korvalt::KorvaltIconImage() << 32 << 17 << 5 << 9 << 24 << 27;
    QTest::newRow("16") << korvalt::KorvaltSmallIconImage() << 16 << 9 << 2 << 5 << 12 << 14;
  }
  void icons() {
    QFETCH(QImage, image);
    QFETCH(int, size);
    QFETCH(int, circle);
    QFETCH(int, leadTop);
    QFETCH(int, circleTop);
    QFETCH(int, circleEnd);
    QFETCH(int, leadBottom);
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(image.colorCount(), 16);
    QVERIFY(!image.hasAlphaChannel());
    const QRgb black = qRgb(0, 0, 0), grey = qRgb(192, 192, 192);
    const int last = size - 1, middle = size / 2;
    QSet<QRgb> used;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const QRgb p = image.pixel(x, y);
        QCOMPARE(qAlpha(p), 255);
        used.insert(p);
        if (x == 0 || y == 0 || x == last || y == last) QCOMPARE(p, black);
      }
    QCOMPARE(used, (QSet<QRgb>{black, grey}));
    QCOMPARE(image.pixel(1, 1), grey);
    // The circle across the middle row.
    int left = -1, right = -1;
    for (int x = 1; x < last; ++x)
      if (image.pixel(x, middle) == black) {
        if (left < 0) left = x;
        right = x;
      }
    QCOMPARE(right - left + 1, circle);
    // The leads on the middle column: unbroken from their ends to the
    // circle, clear of the border on top.
    int top = -1, bottom = -1;
    for (int y = 1; y < last; ++y) {
      const bool dark = image.pixel(middle, y) == black;
      if (dark && top < 0) top = y;
      if (dark) bottom = y;
    }
    QCOMPARE(top, leadTop);
    QCOMPARE(bottom, leadBottom);
    QCOMPARE(image.pixel(middle, 1), grey);
    for (int y = leadTop; y <= leadBottom; ++y) {
      const bool insideCircle = y >= circleTop && y < circleEnd;
      if (!insideCircle) QVERIFY2(image.pixel(middle, y) == black, qPrintable(QString::number(y)));
    }
    // The sine: dark pixels above and below the middle row, none next to
    // the circle's sides.
    bool above = false, below = false;
    for (int x = left + 1; x < right; ++x) {
      above = above || image.pixel(x, middle - 1) == black;
      below = below || image.pixel(x, middle + 1) == black;
    }
    QVERIFY(above && below);
    for (int y = middle - 2; y <= middle + 2; ++y) {
      QCOMPARE(image.pixel(left + 1, y), grey);
      QCOMPARE(image.pixel(right - 1, y), grey);
    }

    for (const QIcon& icon : {korvalt::KorvaltIcon(), window_->windowIcon()}) {
      QVERIFY(!icon.isNull());
      const QList<QSize> sizes = icon.availableSizes();
      QVERIFY(sizes.contains(QSize(16, 16)));
      QVERIFY(sizes.contains(QSize(32, 32)));
      QCOMPARE(icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_RGB32),
               image.convertToFormat(QImage::Format_RGB32));
    }
  }

  void commands_data() {
    QTest::addColumn<QStringList>("inputs");   // n, S, N, B0, f
    QTest::addColumn<QStringList>("outputs");  // Ed, E0, status
    const QString ready = U("Готов ...");
    const QString positive = U("Введите положительные параметры");
    QTest::newRow("initial texts")
        << QStringList{"6", "0.0003", "500", "0.25", "1"} << QStringList{"1.909", "2.7", ready};
    QTest::newRow("second example")
        << QStringList{"2", "0.001", "100", "0.5", "2"} << QStringList{"0.5657", "0.8", ready};
    QTest::newRow("blanks around n")
        << QStringList{"  6 ", "0.0003", "500", "0.25", "1"} << QStringList{"1.909", "2.7", ready};
    QTest::newRow("zero f") << QStringList{"6", "0.0003", "500", "0.25", "0"}
                            << QStringList{"", "", positive};
    QTest::newRow("negative n") << QStringList{"-1", "0.0003", "500", "0.25", "1"}
                                << QStringList{"", "", positive};
  }
  void commands() {
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, outputs);
    TfGen& w = *window_;
    const QList<QLineEdit*> in = korvalt::test::ParameterBoxes(w);
    for (int i = 0; i < 5; ++i) in[i]->setText(inputs[i]);
    EditNamed(w, "eEd")->setText(QStringLiteral("typed"));

    ClickOn(w, ButtonNamed(w, "bProcess"));
    QCOMPARE((QStringList{EditNamed(w, "eEd")->text(), EditNamed(w, "eE0")->text(),
                          EditNamed(w, "eReady")->text()}),
             outputs);
    for (int i = 0; i < 5; ++i) QCOMPARE(in[i]->text(), inputs[i]);

    ClickOn(w, ButtonNamed(w, "bClear"));
    QCOMPARE((QStringList{EditNamed(w, "eEd")->text(), EditNamed(w, "eE0")->text(),
                          EditNamed(w, "eReady")->text()}),
             (QStringList{"", "", U("Готов ...")}));
    for (int i = 0; i < 5; ++i) QCOMPARE(in[i]->text(), inputs[i]);

    // Enter from an input box runs the same command again.
    ClickOn(w, EditNamed(w, "eN"));
    Key(w, Qt::Key_Return);
    QCOMPARE((QStringList{EditNamed(w, "eEd")->text(), EditNamed(w, "eE0")->text(),
                          EditNamed(w, "eReady")->text()}),
             outputs);
    QCOMPARE(ReportedErrors::count, 0);
  }

  // A text that is not a number, or products beyond the extended range:
  // the error is reported once and not one box changes.
  void failedCalculateChangesNoBox_data() {
    QTest::addColumn<int>("box");  // 0..4: n, S, N, B0, f; -1: all five
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("errorClass");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("empty n") << 0 << QString() << QByteArray("EConvertError")
                             << QByteArray("'' is not a valid floating point value");
    QTest::newRow("blank n") << 0 << QStringLiteral("   ") << QByteArray("EConvertError")
                             << QByteArray("'' is not a valid floating point value");
    QTest::newRow("bad f after four good")
        << 4 << QStringLiteral(" 1x ") << QByteArray("EConvertError")
        << QByteArray("'1x' is not a valid floating point value");
    QTest::newRow("comma in S") << 1 << QStringLiteral("0,0003") << QByteArray("EConvertError")
                                << QByteArray("'0,0003' is not a valid floating point value");
    QTest::newRow("overflow") << -1 << QStringLiteral("1E1000") << QByteArray("EOverflow")
                              << QByteArray();
  }
  void failedCalculateChangesNoBox() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QByteArray, errorClass);
    QFETCH(QByteArray, message);
    TfGen& w = *window_;
    const QList<QLineEdit*> in = korvalt::test::ParameterBoxes(w);
    for (int i = 0; i < 5; ++i)
      if (box < 0 || box == i) in[i]->setText(text);
    EditNamed(w, "eEd")->setText(QStringLiteral("old Ed"));
    EditNamed(w, "eE0")->setText(QStringLiteral("old E0"));
    EditNamed(w, "eReady")->setText(QStringLiteral("old status"));
    const QStringList before = Texts(w);

    ClickOn(w, ButtonNamed(w, "bProcess"));
    QCOMPARE(ReportedErrors::count, 1);
    QCOMPARE(QByteArray::fromStdString(ReportedErrors::className), errorClass);
    if (!message.isEmpty()) QCOMPARE(QByteArray::fromStdString(ReportedErrors::message), message);
    QCOMPARE(Texts(w), before);

    // The window goes on working.
    QVERIFY(w.isVisible());
    ClickOn(w, ButtonNamed(w, "bClear"));
    QCOMPARE(EditNamed(w, "eReady")->text(), U("Готов ..."));
  }

  void typedResultsAreOverwritten() {
    TfGen& w = *window_;
    for (QLineEdit* e : {EditNamed(w, "eEd"), EditNamed(w, "eE0"), EditNamed(w, "eReady")}) {
      ClickOn(w, e);
      QTest::keyClicks(e, QStringLiteral("zz"));
      QVERIFY(e->text().endsWith(QLatin1String("zz")));
    }
    ClickOn(w, ButtonNamed(w, "bProcess"));
    QCOMPARE((QStringList{EditNamed(w, "eEd")->text(), EditNamed(w, "eE0")->text(),
                          EditNamed(w, "eReady")->text()}),
             (QStringList{"1.909", "2.7", U("Готов ...")}));
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
