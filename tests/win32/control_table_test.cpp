// The Windows edition's description of the controls against the shared
// layout table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/layout.hpp"
#include "win32/control_table.hpp"

namespace korvalt::win32 {
namespace {

bool TakesFocus(ControlKind k) {
  return k == ControlKind::Edit || k == ControlKind::Button || k == ControlKind::GlyphButton;
}

TEST(ControlTable, TabOrderHoldsEveryFocusableControlOnce) {
  std::set<Control> inOrder(TabOrder().begin(), TabOrder().end());
  EXPECT_EQ(inOrder.size(), kTabStopCount);
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const auto c = static_cast<Control>(i);
    EXPECT_EQ(inOrder.count(c) == 1, TakesFocus(TraitsOf(c).kind)) << DesignLayout()[c].name;
  }
}

TEST(ControlTable, KindsMatchTheNamesOfTheLayout) {
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const auto c = static_cast<Control>(i);
    const std::string name(DesignLayout()[c].name);
    const ControlKind kind = TraitsOf(c).kind;
    if (name.starts_with("Label")) {
      EXPECT_TRUE(kind == ControlKind::Label || kind == ControlKind::CentredLabel) << name;
    } else if (name.starts_with("GroupBox")) {
      EXPECT_EQ(kind, ControlKind::GroupBox) << name;
    } else if (name.starts_with("bb")) {
      EXPECT_EQ(kind, ControlKind::GlyphButton) << name;
    } else if (name.starts_with("b")) {
      EXPECT_EQ(kind, ControlKind::Button) << name;
    } else {
      EXPECT_EQ(kind, ControlKind::Edit) << name;
    }
    // Only the centred lines carry a colour; only Calculate is the default.
    EXPECT_EQ(TraitsOf(c).colour != 0, kind == ControlKind::CentredLabel) << name;
    EXPECT_EQ(TraitsOf(c).defaultButton, name == "bProcess") << name;
  }
}

}  // namespace
}  // namespace korvalt::win32
