// SPDX-License-Identifier: MIT
// The real window at the screen density the test runs at (tests/win32/at_dpi.sh
// sets it): no control cuts the ink of its text.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/win32/ink.hpp"
#include "ui/layout.hpp"
#include "win32/main_window.hpp"
#include "win32/text.hpp"

namespace korvalt::win32 {
namespace {

class EveryDensity : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
  }
  void SetUp() override {
    // The density the run was started for, when it says.
    if (const char* dpi = std::getenv("KORVALT_EXPECT_DPI")) {
      HDC screen = GetDC(nullptr);
      EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), std::atoi(dpi));
      ReleaseDC(nullptr, screen);
    }
  }
  TfGen window_{GetModuleHandleW(nullptr)};
};

// Every label and group caption shows the same ink as when it is given room.
TEST_F(EveryDensity, NoTextInkIsCut) {
  for (const ControlRow& row : DesignLayout().controls) {
    if (!IsLabel(row.kind) && row.kind != ControlKind::GroupBox) continue;
    HWND control = window_.ControlHandle(row.id);
    EXPECT_EQ(InkPixels(control), InkPixelsWithRoom(control, 40)) << row.name;
  }
}

// A group's caption shows every pixel its text draws when drawn whole, the
// last stroke too: at 120 dpi under Wine the font draws both captions 3
// pixels past their advance, and clipped there they lose their ":". More
// room in the box would not bring it back.
TEST_F(EveryDensity, GroupCaptionsShowTheirWholeText) {
  for (const ControlRow& row : DesignLayout().controls) {
    if (row.kind != ControlKind::GroupBox) continue;
    HWND box = window_.ControlHandle(row.id);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    EXPECT_EQ(InkPixels(box), TextInkPixels(font, Widen(row.text))) << row.name;
  }
}

// The Exit button's glyph and caption are one group, centred in the button,
// the layout's gap apart between their drawn pixels, the glyph at the
// layout's size. Read from the button's own painting: the dark columns
// inside its frame, in the rows the glyph spans; the widest run of columns
// without any parts the glyph (its outline) from the caption.
TEST_F(EveryDensity, ExitGlyphAndCaptionAreOneCentredGroup) {
  constexpr int kFrame = 3;  // the button's frame and focus rectangle
  const WindowLayout& layout = window_.Layout();
  const Picture button = PictureOf(window_.ControlHandle(Control::bbExit));
  const int top = std::max(kFrame, (button.height - layout.glyphSize) / 2);
  const int bottom = std::min(button.height - kFrame, top + layout.glyphSize);
  std::vector<int> dark;
  for (int x = kFrame; x < button.width - kFrame; ++x) {
    for (int y = top; y < bottom; ++y) {
      if (IsDark(button.At(x, y))) {
        dark.push_back(x);
        break;
      }
    }
  }
  ASSERT_GE(dark.size(), 2u);
  int gap = 0, glyphEnd = 0;
  for (std::size_t i = 1; i < dark.size(); ++i) {
    if (dark[i] - dark[i - 1] - 1 > gap) {
      gap = dark[i] - dark[i - 1] - 1;
      glyphEnd = dark[i - 1] + 1;
    }
  }
  EXPECT_EQ(gap, layout.glyphGap);
  const int left = dark.front(), right = button.width - 1 - dark.back();
  EXPECT_LE(std::abs(left - right), 1) << "left margin " << left << ", right margin " << right;
  // The door's outline spans 15 of the picture's 18 columns.
  EXPECT_NEAR(glyphEnd - dark.front(), MulDivRound(15, layout.glyphSize, kDesignGlyphSize), 1);
  // The glyph grows with the window.
  EXPECT_NEAR(layout.glyphSize,
              MulDivRound(kDesignGlyphSize, layout.clientWidth, kDesignClientWidth), 1);
}

}  // namespace
}  // namespace korvalt::win32
