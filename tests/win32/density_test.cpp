// The real window at the screen density the test runs at (tests/win32/at_dpi.sh
// sets it): no control cuts the ink of its text.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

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

}  // namespace
}  // namespace korvalt::win32
