// The density adjustment of the stored layout, as plain arithmetic.
#include <QRect>
#include <QTest>

#include "ui/layout.hpp"

using korvalt::AdjustLayoutForDensity;
using korvalt::Control;
using korvalt::ControlRect;
using korvalt::DesignLayout;

namespace {

// Checks the layout arithmetic against numbers worked out by hand, without opening a window.
// AdjustLayoutForDensity takes a dpi and a text height: the dpi sets the font size in fontPixels,
// while the text height divided by 13 scales the rectangles, the client size, the controls' own
// font and the Exit glyph. The tests start with the rounding and the font size, then cover whole
// layouts at single heights and over a range. Rectangles are turned into QRect so that QCOMPARE
// can print them and Qt's contains and intersects can be used.
QRect ToQRect(const ControlRect& r) { return {r.left, r.top, r.width, r.height}; }

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void mulDivRound_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("expected");
    // The result is value * numerator / denominator, rounded to the nearest integer with halves
    // away from zero. Here 26 * 16 / 13 is exactly 32.
    QTest::newRow("exact") << 26 << 16 << 13 << 32;
    QTest::newRow("below half") << 5 << 1 << 4 << 1;
    QTest::newRow("above half") << 7 << 1 << 4 << 2;
    QTest::newRow("half, even below") << 5 << 1 << 2 << 3;  // 2.5 -> 3, not 2
    QTest::newRow("half, odd below") << 3 << 1 << 2 << 2;   // 1.5 -> 2
    QTest::newRow("negative half") << -5 << 1 << 2 << -3;   // away from zero
    QTest::newRow("negative below half") << -5 << 1 << 4 << -1;
    QTest::newRow("zero") << 0 << 16 << 13 << 0;
    // The product is 6000000000, too big for a 32-bit int although the result fits, so the
    // multiplication must be done in a wider type.
    QTest::newRow("large, no overflow") << 2000000000 << 3 << 4 << 1500000000;
  }
  void mulDivRound() {
    QFETCH(int, value);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, expected);
    QCOMPARE(korvalt::MulDivRound(value, numerator, denominator), expected);
  }

  // Step 1: the character height follows the density, 11 at 96.
  void fontPixelsForDpi_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pixels");
    // The expected height is 11 * dpi / 96, rounded.
    QTest::newRow("96") << 96 << 11;
    QTest::newRow("120") << 120 << 14;  // 13.75
    QTest::newRow("144") << 144 << 17;  // 16.5: a half, away from zero
    QTest::newRow("72") << 72 << 8;     // 8.25
    QTest::newRow("192") << 192 << 22;
  }
  void fontPixelsForDpi() {
    QFETCH(int, dpi);
    QFETCH(int, pixels);
    QCOMPARE(korvalt::FontPixelsForDpi(dpi), pixels);
  }

  // Either value alone is enough to ask for an adjustment; it is not needed only when both are at
  // the design values, 96 and 13.
  void needsAdjustment() {
    QVERIFY(!korvalt::NeedsDensityAdjustment(96, 13));
    QVERIFY(korvalt::NeedsDensityAdjustment(120, 13));
    QVERIFY(korvalt::NeedsDensityAdjustment(96, 14));
    QVERIFY(korvalt::NeedsDensityAdjustment(144, 20));
  }

  void designDensityChangesNothing() {
    // A text height of 13 gives the factor 13 / 13, so every rectangle must come back exactly as
    // stored, with no drift from rounding.
    const korvalt::WindowLayout adjusted = AdjustLayoutForDensity(96, 13);
    const korvalt::WindowLayout& design = DesignLayout();
    QCOMPARE(adjusted.clientWidth, 502);
    QCOMPARE(adjusted.clientHeight, 223);
    QCOMPARE(adjusted.fontPixels, 11);
    QCOMPARE(adjusted.ownFontPixels, 11);
    for (std::size_t i = 0; i < korvalt::kControlCount; ++i)
      QCOMPARE(ToQRect(adjusted.controls[i].rect), ToQRect(design.controls[i].rect));
  }

  // Step 2: edges are scaled and rounded, and a width or height is the
  // difference of two rounded edges, not its own rounded product.
  void scaledByTextHeight_data() {
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("control");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("ownFont");
    // The number is used later as an index into the controls array, so the enumerators must stand
    // in the same order as the rows of the layout table.
    const auto c = [](Control id) { return static_cast<int>(id); };
    // The design rectangle is 280, 184, 65, 25. Left 280 * 16 / 13 = 344.6 gives 345 and right 345
    // * 16 / 13 = 424.6 gives 425, so the width is 80. Top 226.5 gives 226 and bottom 257.2 gives
    // 257, so the height is 31. The own font is 11 * 16 / 13 = 13.5, rounded to 14.
    QTest::newRow("16: bProcess") << 16 << c(Control::bProcess) << QRect(345, 226, 80, 31)
                                  << QSize(618, 274) << 14;
    // 163 * 16 / 13 would round to 201; the edges 88.6 and 289.2 give 200.
    QTest::newRow("16: Label3") << 16 << c(Control::Label3) << QRect(89, 118, 200, 16)
                                << QSize(618, 274) << 14;
    QTest::newRow("16: eM") << 16 << c(Control::eM) << QRect(10, 20, 70, 26) << QSize(618, 274)
                            << 14;
    // Twice the design height doubles every edge exactly, so rounding plays no part in this row.
    QTest::newRow("26: doubles") << 26 << c(Control::GroupBox1) << QRect(32, 128, 498, 290)
                                 << QSize(1004, 446) << 22;
    // 223 * 10 / 13 = 171.54
    QTest::newRow("10: smaller") << 10 << c(Control::bbExit) << QRect(326, 142, 52, 19)
                                 << QSize(386, 172) << 8;
  }
  void scaledByTextHeight() {
    QFETCH(int, textHeight);
    QFETCH(int, control);
    QFETCH(QRect, rect);
    QFETCH(QSize, client);
    QFETCH(int, ownFont);
    const korvalt::WindowLayout layout = AdjustLayoutForDensity(96, textHeight);
    QCOMPARE(ToQRect(layout.controls[control].rect), rect);
    QCOMPARE(QSize(layout.clientWidth, layout.clientHeight), client);
    QCOMPARE(layout.ownFontPixels, ownFont);
    // The dpi stays at 96 in all rows, so this font keeps its 11 pixels while the own font follows
    // the text height.
    QCOMPARE(layout.fontPixels, 11);
  }

  // Whatever the factor, controls that do not overlap at the design density
  // do not overlap afterwards, and everything stays inside its parent.
  void scalingKeepsTheLayoutSound() {
    // Factors from about 0.6 to 4.6. Rounding never swaps the order of two edges, which is why
    // scaling edges instead of widths keeps neighbours apart.
    for (int t = 8; t <= 60; ++t) {
      const korvalt::WindowLayout layout = AdjustLayoutForDensity(96, t);
      for (std::size_t i = 0; i < korvalt::kControlCount; ++i) {
        const auto& a = layout.controls[i];
        // A control's position is relative to its parent, so the parent's area starts at 0, 0: the
        // client area for the window, or the scaled size of the group box.
        const QRect parent =
            a.parent == korvalt::Parent::Window
                ? QRect(0, 0, layout.clientWidth, layout.clientHeight)
                : QRect(QPoint(0, 0),
                        ToQRect(layout[a.parent == korvalt::Parent::GroupBox1 ? Control::GroupBox1
                                                                              : Control::GroupBox2]
                                    .rect)
                            .size());
        QVERIFY2(parent.contains(ToQRect(a.rect)), qPrintable(QString::number(t)));
        // Starting at i + 1 tests each pair once and never a control against itself.
        for (std::size_t j = i + 1; j < korvalt::kControlCount; ++j) {
          const auto& b = layout.controls[j];
          // Positions under different parents have different origins, so comparing them would mean
          // nothing. Controls that merely share an edge pass, since a QRect of width 10 at 0 ends
          // at pixel 9.
          if (a.parent == b.parent)
            QVERIFY2(
                !ToQRect(a.rect).intersects(ToQRect(b.rect)),
                qPrintable(QString::number(t) + QLatin1Char(' ') +
                           QString::fromLatin1(a.name.data(), a.name.size()) + QLatin1Char('/') +
                           QString::fromLatin1(b.name.data(), b.name.size())));
        }
      }
    }
  }

  // 120 dpi with the text height still at 13: fontPixels goes from 11 to 14, and the rest keeps
  // its design values.
  void dpiAloneChangesOnlyTheFont() {
    const korvalt::WindowLayout layout = AdjustLayoutForDensity(120, 13);
    QCOMPARE(layout.fontPixels, 14);
    QCOMPARE(layout.ownFontPixels, 11);
    QCOMPARE(layout.clientWidth, 502);
    QCOMPARE(ToQRect(layout[Control::bProcess].rect), QRect(280, 184, 65, 25));
    QCOMPARE(layout.glyphSize, 18);
    QCOMPARE(layout.glyphGap, 4);
  }

  // The Exit glyph and its gap to the caption grow with the text height,
  // rounded, as the controls do.
  void glyphScalesWithTheTextHeight_data() {
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("gap");
    QTest::newRow("13: the design") << 13 << 18 << 4;
    QTest::newRow("10: smaller") << 10 << 14 << 3;     // 13.8, 3.08
    QTest::newRow("16: at 120 dpi") << 16 << 22 << 5;  // 22.15, 4.92
    QTest::newRow("21: at 144 dpi") << 21 << 29 << 6;  // 29.08, 6.46
    QTest::newRow("26: twice") << 26 << 36 << 8;
  }
  void glyphScalesWithTheTextHeight() {
    QFETCH(int, textHeight);
    QFETCH(int, size);
    QFETCH(int, gap);
    // The rows named after 120 and 144 dpi also pass 96, because the glyph depends on the text
    // height and not on the dpi.
    const korvalt::WindowLayout layout = AdjustLayoutForDensity(96, textHeight);
    QCOMPARE(layout.glyphSize, size);
    QCOMPARE(layout.glyphGap, gap);
  }
};

// Rectangles and integer arithmetic need no application object, so none is created and no display
// is required.
QTEST_APPLESS_MAIN(LayoutTest)
#include "layout_test.moc"
