// SPDX-License-Identifier: MIT
// The window on one screen density, given by the environment of the run:
// QT_SCALE_FACTOR for a device-pixel ratio (the window keeps its logical
// layout), or QT_FONT_DPI with Qt's own scaling off for a logical density
// other than 96 (the layout is adjusted once). KORVALT_EXPECT_DPR and
// KORVALT_EXPECT_DPI say what the run is meant to produce, so a setting that
// does not take effect fails instead of passing on the design density.
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <memory>

#include "tests/ui/named_control.hpp"
#include "tests/ui/window_fixture.hpp"
#include "ui/font.hpp"
#include "ui/layout.hpp"

using korvalt::test::ButtonNamed;
using korvalt::test::LabelNamed;

class DensityTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    window_ = korvalt::test::ShowWindow();
    QVERIFY(window_);
  }
  void cleanupTestCase() { window_.reset(); }

  void theRunHasTheIntendedDensity() {
    bool ok = false;
    const double dpr = qEnvironmentVariable("KORVALT_EXPECT_DPR", "1").toDouble(&ok);
    QVERIFY(ok);
    const int dpi = qEnvironmentVariableIntValue("KORVALT_EXPECT_DPI", &ok);
    QVERIFY(ok);
    QCOMPARE(window_->devicePixelRatioF(), dpr);
    QCOMPARE(window_->logicalDpiY(), dpi);
  }

  void layoutFollowsTheDensity() {
    TfGen& w = *window_;
    const int dpi = w.logicalDpiY();
    const QFontInfo info(w.font());
    QCOMPARE(info.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(info.pixelSize(), korvalt::FontPixelsForDpi(dpi));
    const int textHeight = korvalt::TextHeight(w.font(), &w);
    if (dpi == korvalt::kDesignDpi) {
      // A device-pixel ratio alone never scales the layout a second time.
      QCOMPARE(textHeight, 13);
      QCOMPARE(w.size(), QSize(502, 223));
    }
    const korvalt::WindowLayout layout = korvalt::AdjustLayoutForDensity(dpi, textHeight);
    QCOMPARE(w.size(), QSize(layout.clientWidth, layout.clientHeight));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(QFontInfo(LabelNamed(w, "Label8")->font()).pixelSize(), layout.ownFontPixels);

    for (const korvalt::ControlRow& c : layout.controls) {
      const QWidget* widget = korvalt::test::Named(w, c.name);
      QVERIFY(widget);
      const korvalt::ControlRect r = c.rect;
      const QRect g = widget->geometry();
      const bool sizedToText = korvalt::IsSizedToText(c.kind);
      QCOMPARE(g.topLeft(), QPoint(r.left, r.top));
      QCOMPARE(g.height(), r.height);
      if (!sizedToText) QCOMPARE(g.width(), r.width);
    }
  }

  // No text is cut: every label's, button's and group title's text fits
  // its box, and every control stays inside its parent.
  void noTextIsClipped() {
    TfGen& w = *window_;
    for (QLabel* l : w.findChildren<QLabel*>()) {
      const QFontMetrics fm(l->font(), l);
      QVERIFY2(fm.horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
      QVERIFY2(fm.height() <= l->height(), qPrintable(l->text()));
      QVERIFY2(QRect(QPoint(0, 0), l->parentWidget()->size()).contains(l->geometry()),
               qPrintable(l->text()));
    }
    for (QPushButton* b : korvalt::test::Buttons(w)) {
      const QFontMetrics fm(b->font(), b);
      int needed = fm.horizontalAdvance(b->text()) + 4;  // the frame on either side
      if (!b->icon().isNull()) needed += b->iconSize().width() + 4;
      QVERIFY2(needed <= b->width(), qPrintable(b->text()));
      QVERIFY2(fm.height() <= b->height(), qPrintable(b->text()));
    }
    for (QGroupBox* g : korvalt::test::Groups(w)) {
      const QFontMetrics fm(g->font(), g);
      QVERIFY2(fm.horizontalAdvance(g->title()) + 16 <= g->width(), qPrintable(g->title()));
    }
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
      QVERIFY2(e->height() >= e->minimumSizeHint().height(), qPrintable(e->text()));
  }

  // The Exit button's glyph and caption are one group, centred in the
  // button, the layout's gap apart between their drawn pixels, the glyph at
  // the layout's size; all in device pixels, read from the button's own
  // picture: the dark columns inside its frame, in the rows the glyph spans.
  // The widest run of columns without any parts the glyph (its outline)
  // from the caption.
  void exitGlyphAndCaptionAreOneCentredGroup() {
    TfGen& w = *window_;
    const korvalt::WindowLayout layout =
        korvalt::AdjustLayoutForDensity(w.logicalDpiY(), korvalt::TextHeight(w.font(), &w));
    QCOMPARE(ButtonNamed(w, "bbExit")->iconSize(), QSize(layout.glyphSize, layout.glyphSize));
    const qreal ratio = ButtonNamed(w, "bbExit")->devicePixelRatioF();
    const QImage button =
        ButtonNamed(w, "bbExit")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int frame = static_cast<int>(std::ceil(3 * ratio));
    const int glyph = static_cast<int>(std::lround(layout.glyphSize * ratio));
    const int top = std::max(frame, (button.height() - glyph) / 2);
    const int bottom = std::min(button.height() - frame, top + glyph);
    QList<int> dark;
    for (int x = frame; x < button.width() - frame; ++x) {
      for (int y = top; y < bottom; ++y) {
        if (qGray(button.pixel(x, y)) < 100) {
          dark << x;
          break;
        }
      }
    }
    QVERIFY(dark.size() >= 2);
    int gap = 0, glyphEnd = 0;
    for (qsizetype i = 1; i < dark.size(); ++i) {
      if (dark[i] - dark[i - 1] - 1 > gap) {
        gap = dark[i] - dark[i - 1] - 1;
        glyphEnd = dark[i - 1] + 1;
      }
    }
    // Within a device pixel: the glyph's edges blur where it is scaled.
    const int wantedGap = static_cast<int>(std::lround(layout.glyphGap * ratio));
    QVERIFY2(std::abs(gap - wantedGap) <= 1,
             qPrintable(QStringLiteral("gap %1, not %2").arg(gap).arg(wantedGap)));
    const int left = dark.front(), right = button.width() - 1 - dark.back();
    QVERIFY2(std::abs(left - right) <= 1,
             qPrintable(QStringLiteral("left margin %1, right margin %2").arg(left).arg(right)));
    // The door's outline spans 15 of the picture's 18 columns.
    const double door = 15.0 * layout.glyphSize / korvalt::kDesignGlyphSize * ratio;
    QVERIFY2(
        std::abs(glyphEnd - dark.front() - door) <= 1.5,
        qPrintable(QStringLiteral("door %1 wide, not %2").arg(glyphEnd - dark.front()).arg(door)));
  }

 private:
  std::unique_ptr<TfGen> window_;
};

QTEST_MAIN(DensityTest)
#include "density_test.moc"
