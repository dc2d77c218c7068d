// SPDX-License-Identifier: MIT
// The density adjustment of the stored layout, as plain arithmetic.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ui/layout.hpp"

namespace korvalt {

// How a failed comparison prints a rectangle.
void PrintTo(const ControlRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ") " << r.width << " x " << r.height;
}

namespace {

// A rectangle holds another when neither is empty and the other lies inside
// its edges (right and bottom exclusive).
bool Contains(const ControlRect& outer, const ControlRect& inner) {
  if (outer.width <= 0 || outer.height <= 0 || inner.width <= 0 || inner.height <= 0) return false;
  return inner.left >= outer.left && inner.top >= outer.top &&
         inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

// Two rectangles overlap when neither is empty and they share a pixel.
bool Intersects(const ControlRect& a, const ControlRect& b) {
  if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0) return false;
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

TEST(MulDivRound, RoundsHalvesAwayFromZero) {
  const struct {
    const char* name;
    int value, numerator, denominator, expected;
  } cases[] = {
      // name, value, numerator, denominator, expected
      {"exact", 26, 16, 13, 32},
      {"below half", 5, 1, 4, 1},
      {"above half", 7, 1, 4, 2},
      {"half, even below", 5, 1, 2, 3},  // 2.5 -> 3, not 2
      {"half, odd below", 3, 1, 2, 2},   // 1.5 -> 2
      {"negative half", -5, 1, 2, -3},   // away from zero
      {"negative below half", -5, 1, 4, -1},
      {"zero", 0, 16, 13, 0},
      {"large, no overflow", 2000000000, 3, 4, 1500000000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MulDivRound(c.value, c.numerator, c.denominator), c.expected) << c.name;
}

// Step 1: the character height follows the density, 11 at 96.
TEST(FontPixelsForDpi, FollowsTheDensity) {
  const struct {
    int dpi, pixels;
  } cases[] = {
      // dpi, pixels
      {96, 11},  {120, 14},  // 13.75
      {144, 17},             // 16.5: a half, away from zero
      {72, 8},               // 8.25
      {192, 22},
  };
  for (const auto& c : cases) EXPECT_EQ(FontPixelsForDpi(c.dpi), c.pixels) << c.dpi;
}

TEST(DensityAdjustment, NeededOffTheDesignDensityOrTextHeight) {
  EXPECT_FALSE(NeedsDensityAdjustment(96, 13));
  EXPECT_TRUE(NeedsDensityAdjustment(120, 13));
  EXPECT_TRUE(NeedsDensityAdjustment(96, 14));
  EXPECT_TRUE(NeedsDensityAdjustment(144, 20));
}

// At the design density the layout is the stored table, which keeps the
// window's rules: the client area and the fonts of the design, every edit
// box 21 pixels high (the 13-pixel line and 8 of border), and each label
// right of the box it names, 8 pixels lower than the box's top, so that
// label and box end on the same line.
TEST(DensityAdjustment, DesignDensityKeepsTheTablesRules) {
  const WindowLayout layout = AdjustLayoutForDensity(96, 13);
  EXPECT_EQ(layout.clientWidth, 502);
  EXPECT_EQ(layout.clientHeight, 223);
  EXPECT_EQ(layout.fontPixels, 11);
  EXPECT_EQ(layout.ownFontPixels, 11);
  int named = 0;
  for (const ControlRow& box : layout.controls) {
    if (box.kind != ControlKind::Edit) continue;
    EXPECT_EQ(box.rect.height, 21) << box.name;
    if (!box.caption) continue;
    ++named;
    const ControlRow& label = layout[*box.caption];
    EXPECT_EQ(label.parent, box.parent) << box.name;
    EXPECT_EQ(label.rect.top, box.rect.top + 8) << box.name << " / " << label.name;
    EXPECT_EQ(label.rect.top + label.rect.height, box.rect.top + box.rect.height)
        << box.name << " / " << label.name;
    EXPECT_GT(label.rect.left, box.rect.left + box.rect.width) << box.name << " / " << label.name;
  }
  EXPECT_EQ(named, 7);  // the five parameters and the two results
}

// Step 2: edges are scaled and rounded, and a width or height is the
// difference of two rounded edges, not its own rounded product.
TEST(DensityAdjustment, ScalesByTheTextHeight) {
  const struct {
    const char* name;
    int textHeight;
    Control control;
    ControlRect rect;
    int clientWidth, clientHeight;
    int ownFont;
  } cases[] = {
      // name, text height, control, rect, client width and height, own font
      {"16: bProcess", 16, Control::bProcess, {345, 226, 80, 31}, 618, 274, 14},
      // 163 * 16 / 13 would round to 201; the edges 88.6 and 289.2 give 200.
      {"16: Label3", 16, Control::Label3, {89, 118, 200, 16}, 618, 274, 14},
      {"16: eM", 16, Control::eM, {10, 20, 70, 26}, 618, 274, 14},
      {"26: doubles", 26, Control::GroupBox1, {32, 128, 498, 290}, 1004, 446, 22},
      // 223 * 10 / 13 = 171.54
      {"10: smaller", 10, Control::bbExit, {326, 142, 52, 19}, 386, 172, 8},
  };
  for (const auto& c : cases) {
    const WindowLayout layout = AdjustLayoutForDensity(96, c.textHeight);
    EXPECT_EQ(layout[c.control].rect, c.rect) << c.name;
    EXPECT_EQ(layout.clientWidth, c.clientWidth) << c.name;
    EXPECT_EQ(layout.clientHeight, c.clientHeight) << c.name;
    EXPECT_EQ(layout.ownFontPixels, c.ownFont) << c.name;
    EXPECT_EQ(layout.fontPixels, 11) << c.name;
  }
}

// Whatever the factor, controls that do not overlap at the design density
// do not overlap afterwards, and everything stays inside its parent.
TEST(DensityAdjustment, KeepsTheLayoutSound) {
  for (int t = 8; t <= 60; ++t) {
    const WindowLayout layout = AdjustLayoutForDensity(96, t);
    for (std::size_t i = 0; i < kControlCount; ++i) {
      const ControlRow& a = layout.controls[i];
      ControlRect parent{0, 0, layout.clientWidth, layout.clientHeight};
      if (a.parent != Parent::Window) {
        const ControlRect& group =
            layout[a.parent == Parent::GroupBox1 ? Control::GroupBox1 : Control::GroupBox2].rect;
        parent = {0, 0, group.width, group.height};
      }
      EXPECT_TRUE(Contains(parent, a.rect)) << t << ' ' << a.name;
      for (std::size_t j = i + 1; j < kControlCount; ++j) {
        const ControlRow& b = layout.controls[j];
        if (a.parent == b.parent) {
          EXPECT_FALSE(Intersects(a.rect, b.rect)) << t << ' ' << a.name << '/' << b.name;
        }
      }
    }
  }
}

TEST(DensityAdjustment, DpiAloneChangesOnlyTheFont) {
  const WindowLayout layout = AdjustLayoutForDensity(120, 13);
  EXPECT_EQ(layout.fontPixels, 14);
  EXPECT_EQ(layout.ownFontPixels, 11);
  EXPECT_EQ(layout.clientWidth, 502);
  EXPECT_EQ(layout[Control::bProcess].rect, (ControlRect{280, 184, 65, 25}));
  EXPECT_EQ(layout.glyphSize, 18);
  EXPECT_EQ(layout.glyphGap, 4);
}

// The Exit glyph and its gap to the caption grow with the text height,
// rounded, as the controls do.
TEST(DensityAdjustment, GlyphScalesWithTheTextHeight) {
  const struct {
    const char* name;
    int textHeight, size, gap;
  } cases[] = {
      // name, text height, glyph size, gap
      {"13: the design", 13, 18, 4}, {"10: smaller", 10, 14, 3},  // 13.8, 3.08
      {"16: at 120 dpi", 16, 22, 5},                              // 22.15, 4.92
      {"21: at 144 dpi", 21, 29, 6},                              // 29.08, 6.46
      {"26: twice", 26, 36, 8},
  };
  for (const auto& c : cases) {
    const WindowLayout layout = AdjustLayoutForDensity(96, c.textHeight);
    EXPECT_EQ(layout.glyphSize, c.size) << c.name;
    EXPECT_EQ(layout.glyphGap, c.gap) << c.name;
  }
}

}  // namespace
}  // namespace korvalt
