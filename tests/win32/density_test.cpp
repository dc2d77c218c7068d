// The real window at the screen density the test runs at (tests/win32/at_dpi.sh
// sets it): no control cuts the ink of its text.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

#include "tests/win32/ink.hpp"
#include "ui/layout.hpp"
#include "win32/main_window.hpp"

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

}  // namespace
}  // namespace korvalt::win32
