// SPDX-License-Identifier: MIT
// The Windows edition's controls: the shared layout table as the window
// reads it, the class and styles it makes of each kind, and the real window
// built from it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "ui/layout.hpp"
#include "tests/win32/ink.hpp"
#include "win32/control_class.hpp"
#include "win32/control_id.hpp"
#include "win32/main_window.hpp"
#include "win32/text.hpp"

namespace korvalt::win32 {
namespace {

bool TakesFocus(ControlKind k) {
  return k == ControlKind::Edit || k == ControlKind::Button || k == ControlKind::GlyphButton;
}

// The order Tab walks, as a user meets it: the buttons first (Calculate holds
// the focus when the window opens), then the parameter boxes top to bottom,
// the results, the status box. The build checks only that the tab indices
// are each used once; a swapped pair of them fails here.
TEST(ControlTable, TabOrderIsButtonsThenParametersThenResults) {
  const std::string_view expected[] = {"bProcess", "bClear", "bbExit", "eM",  "eS",    "eN",
                                       "eB0",      "ef",     "eEd",    "eE0", "eReady"};
  ASSERT_EQ(std::size(expected), TabOrder().size());
  for (std::size_t i = 0; i < TabOrder().size(); ++i)
    EXPECT_EQ(RowOf(TabOrder()[i]).name, expected[i]) << "tab stop " << i;
}

TEST(ControlTable, KindsMatchTheNamesOfTheLayout) {
  for (std::size_t i = 0; i < kControlCount; ++i) {
    const auto c = static_cast<Control>(i);
    const std::string name(DesignLayout()[c].name);
    const ControlKind kind = RowOf(c).kind;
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
    EXPECT_EQ(RowOf(c).colour.has_value(), kind == ControlKind::CentredLabel) << name;
    EXPECT_EQ(RowOf(c).defaultButton, name == "bProcess") << name;
  }
}

// Each kind becomes the system control that behaves as it must: only boxes
// and buttons are tab stops, only the default button is BS_DEFPUSHBUTTON,
// only the headings are centred, only edit boxes have the sunken edge.
TEST(ControlClass, EachKindIsItsSystemControl) {
  const struct {
    Control control;
    const wchar_t* className;
    DWORD typeMask;  // the part of the style that says what the control is
    DWORD type;
    bool tabStop;
    DWORD exStyle;
  } cases[] = {
      {Control::Label1, L"STATIC", SS_TYPEMASK, SS_LEFTNOWORDWRAP, false, 0},
      {Control::Label8, L"STATIC", SS_TYPEMASK, SS_CENTER, false, 0},
      {Control::Label9, L"STATIC", SS_TYPEMASK, SS_CENTER, false, 0},
      {Control::GroupBox1, L"BUTTON", BS_TYPEMASK, BS_GROUPBOX, false, 0},
      {Control::eM, L"EDIT", ES_CENTER | ES_RIGHT | ES_MULTILINE, ES_LEFT, true, WS_EX_CLIENTEDGE},
      {Control::eReady, L"EDIT", ES_CENTER | ES_RIGHT | ES_MULTILINE, ES_LEFT, true,
       WS_EX_CLIENTEDGE},
      {Control::bProcess, L"BUTTON", BS_TYPEMASK, BS_DEFPUSHBUTTON, true, 0},
      {Control::bClear, L"BUTTON", BS_TYPEMASK, BS_PUSHBUTTON, true, 0},
      {Control::bbExit, L"BUTTON", BS_TYPEMASK, BS_PUSHBUTTON, true, 0},
  };
  for (const auto& c : cases) {
    const ControlClass cls = ClassOf(RowOf(c.control));
    const std::string name(RowOf(c.control).name);
    EXPECT_EQ(std::wstring(cls.name), c.className) << name;
    EXPECT_EQ(cls.style & c.typeMask, c.type) << name;
    EXPECT_EQ((cls.style & WS_TABSTOP) != 0, c.tabStop) << name;
    EXPECT_EQ(cls.style & (WS_CHILD | WS_VISIBLE), DWORD{WS_CHILD | WS_VISIBLE}) << name;
    EXPECT_EQ(cls.exStyle, c.exStyle) << name;
  }
}

// The window itself, made as the program makes it (hidden).
class MainWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
  }
  TfGen window_{GetModuleHandleW(nullptr)};
};

// A fixed border: it can be minimised and closed but neither maximised nor
// resized.
TEST_F(MainWindow, HasMinimiseBoxOnlyAndAFixedBorder) {
  const auto style = static_cast<DWORD>(GetWindowLongW(window_.Window(), GWL_STYLE));
  for (DWORD wanted : {DWORD{WS_CAPTION}, DWORD{WS_SYSMENU}, DWORD{WS_MINIMIZEBOX}})
    EXPECT_EQ(style & wanted, wanted) << std::hex << style;
  for (DWORD unwanted : {DWORD{WS_MAXIMIZEBOX}, DWORD{WS_THICKFRAME}, DWORD{WS_MAXIMIZE}})
    EXPECT_EQ(style & unwanted, 0u) << std::hex << style;
}

TEST_F(MainWindow, CaptionAndEveryControlComeFromTheTable) {
  wchar_t text[256] = {};
  GetWindowTextW(window_.Window(), text, 256);
  EXPECT_EQ(Narrow(text), kWindowCaption);
  for (const ControlRow& row : DesignLayout().controls) {
    HWND control = window_.ControlHandle(row.id);
    ASSERT_NE(control, nullptr) << row.name;
    const ControlClass cls = ClassOf(row);
    wchar_t className[32] = {};
    GetClassNameW(control, className, 32);
    EXPECT_EQ(lstrcmpiW(className, cls.name), 0) << row.name << ": " << Narrow(className);
    GetWindowTextW(control, text, 256);
    EXPECT_EQ(Narrow(text), row.text) << row.name;
    const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    EXPECT_EQ((style & WS_TABSTOP) != 0, TakesFocus(row.kind)) << row.name;
  }
}

// The dialog manager's Tab walk is the table's tab order, round to the start.
TEST_F(MainWindow, TabWalkFollowsTheTable) {
  const auto& order = TabOrder();
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Control next = order[(i + 1) % order.size()];
    HWND got = GetNextDlgTabItem(window_.Window(), window_.ControlHandle(order[i]), FALSE);
    EXPECT_EQ(got, window_.ControlHandle(next))
        << RowOf(order[i]).name << " -> " << RowOf(next).name;
  }
}

// A screen reader names an edit box after the label right before it in the
// window's z-order (the creation order): each box comes right after the
// label that names it, and the status box, which no label names, after no
// label at all. The Tab walk above does not change with it.
TEST_F(MainWindow, EachEditBoxComesRightAfterTheLabelThatNamesIt) {
  for (const ControlRow& row : DesignLayout().controls) {
    if (row.kind != ControlKind::Edit) continue;
    HWND before = GetWindow(window_.ControlHandle(row.id), GW_HWNDPREV);
    ASSERT_NE(before, nullptr) << row.name;
    if (row.caption) {
      EXPECT_EQ(before, window_.ControlHandle(*row.caption)) << row.name;
    } else {
      wchar_t className[32] = {};
      GetClassNameW(before, className, 32);
      EXPECT_NE(lstrcmpiW(className, L"STATIC"), 0) << row.name << " follows a label";
    }
  }
}

// Every box takes a text longer than the system's default limit (30,000
// characters under Wine, 32,767 on Windows), as a paste inserts it.
TEST_F(MainWindow, EditBoxesTakeTextsLongerThanTheDefaultLimit) {
  const std::wstring longText = std::wstring(40000, L'0') + L"5";
  for (const ControlRow& row : DesignLayout().controls) {
    if (row.kind != ControlKind::Edit) continue;
    HWND box = window_.ControlHandle(row.id);
    SendMessageW(box, EM_SETSEL, 0, -1);
    SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(longText.c_str()));
    EXPECT_EQ(GetWindowTextLengthW(box), static_cast<int>(longText.size())) << row.name;
  }
}

// The x of a character of a box, from the left edge of the box's window
// (its sunken edge included).
int InsetOfCharacter(HWND box, int index) {
  RECT outer{};
  GetWindowRect(box, &outer);
  const LRESULT at = SendMessageW(box, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
  POINT p{static_cast<short>(LOWORD(at)), 0};
  ClientToScreen(box, &p);
  return p.x - outer.left;
}

// The text starts 4 pixels inside every box, as in the Qt edition, so a
// text longer than the 57-pixel result box shows the same characters.
TEST_F(MainWindow, EditBoxTextStartsFourPixelsInsideTheBox) {
  for (const ControlRow& row : DesignLayout().controls) {
    if (row.kind != ControlKind::Edit) continue;
    HWND box = window_.ControlHandle(row.id);
    SetWindowTextW(box, L"5.303E3996");
    EXPECT_EQ(InsetOfCharacter(box, 0), 4) << row.name;
  }
  // Nine characters of it show whole in the result box, as in the Qt edition.
  HWND ed = window_.ControlHandle(Control::eEd);
  SetWindowTextW(ed, L"5.303E399");
  EXPECT_EQ(InkPixels(ed), InkPixelsWithRoom(ed, 40));
}

// The Exit glyph shows the picture of the button's state: the greyed door
// when the button is disabled, the normal door, with its yellow, in every
// other state.
TEST_F(MainWindow, ExitGlyphShowsThePictureOfEachState) {
  HWND exit = window_.ControlHandle(Control::bbExit);
  using Step = void (*)(HWND);
  const struct {
    const char* state;
    Step enter, leave;
    UINT buttonState;  // what BM_GETSTATE reports in the state
    bool greyDoor;
  } cases[] = {
      {"normal", [](HWND) {}, [](HWND) {}, 0, false},
      {"hot", [](HWND b) { SendMessageW(b, WM_MOUSEHOVER, 0, 0); },
       [](HWND b) { SendMessageW(b, WM_MOUSELEAVE, 0, 0); }, BST_HOT, false},
      {"pressed", [](HWND b) { SendMessageW(b, BM_SETSTATE, TRUE, 0); },
       [](HWND b) { SendMessageW(b, BM_SETSTATE, FALSE, 0); }, BST_PUSHED, false},
      {"focused", [](HWND b) { SendMessageW(b, WM_SETFOCUS, 0, 0); },
       [](HWND b) { SendMessageW(b, WM_KILLFOCUS, 0, 0); }, BST_FOCUS, false},
      {"disabled", [](HWND b) { EnableWindow(b, FALSE); }, [](HWND b) { EnableWindow(b, TRUE); }, 0,
       true},
  };
  for (const auto& c : cases) {
    c.enter(exit);
    const auto state = static_cast<UINT>(SendMessageW(exit, BM_GETSTATE, 0, 0));
    EXPECT_EQ(state & c.buttonState, c.buttonState) << c.state;
    const Picture button = PictureOf(exit);
    const bool yellow = std::count(button.pixels.begin(), button.pixels.end(), 0xFFFF00u) > 0;
    EXPECT_EQ(yellow, !c.greyDoor) << c.state;
    c.leave(exit);
  }
}

// The default frame (BS_DEFPUSHBUTTON) is on the button that has the focus,
// and on Calculate while an edit box has it: exactly one button has it after
// each focus move, whatever the button before.
TEST_F(MainWindow, DefaultFrameFollowsTheFocus) {
  const Control buttons[] = {Control::bProcess, Control::bClear, Control::bbExit};
  const struct {
    Control focused;
    Control framed;
  } steps[] = {
      {Control::bClear, Control::bClear},     {Control::bbExit, Control::bbExit},
      {Control::eM, Control::bProcess},       {Control::bbExit, Control::bbExit},
      {Control::eReady, Control::bProcess},   {Control::eS, Control::bProcess},
      {Control::bProcess, Control::bProcess}, {Control::bClear, Control::bClear},
      {Control::bProcess, Control::bProcess},
  };
  for (const auto& step : steps) {
    // What the control tells its parent when it gets the focus.
    const WORD code = IsButton(RowOf(step.focused).kind) ? BN_SETFOCUS : EN_SETFOCUS;
    SendMessageW(window_.Window(), WM_COMMAND, MAKEWPARAM(IdOf(step.focused), code),
                 reinterpret_cast<LPARAM>(window_.ControlHandle(step.focused)));
    for (Control b : buttons) {
      const auto style = GetWindowLongW(window_.ControlHandle(b), GWL_STYLE) & BS_TYPEMASK;
      EXPECT_EQ(style, b == step.framed ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)
          << "focus on " << RowOf(step.focused).name << ": " << RowOf(b).name;
    }
  }
}

}  // namespace
}  // namespace korvalt::win32
