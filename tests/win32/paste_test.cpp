// SPDX-License-Identifier: MIT
// A paste into the real window's EDIT boxes: the text up to its first line
// break or NUL, a byte-order mark kept, and so the same result as in the
// Linux edition.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "core/errors.hpp"
#include "win32/main_window.hpp"
#include "win32/text.hpp"

namespace korvalt::win32 {
namespace {

std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

// Puts `text` (which may hold NULs) on the clipboard as Unicode text.
void SetClipboard(HWND owner, const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  ASSERT_NE(block, nullptr);
  auto* units = static_cast<wchar_t*>(GlobalLock(block));
  std::copy_n(text.c_str(), text.size() + 1, units);
  GlobalUnlock(block);
  EXPECT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
  CloseClipboard();
}

// Calculate, and the error's message if it raises one.
std::string Calculate(TfGen& window) {
  try {
    window.bProcessClick();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

TEST(Paste, KeepsTheTextUpToTheFirstLineBreakOrNul) {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  TfGen window(GetModuleHandleW(nullptr));
  HWND f = window.ControlHandle(Control::ef);
  HWND ed = window.ControlHandle(Control::eEd);
  SetWindowTextW(f, L"5");
  ASSERT_EQ(Calculate(window), "");
  const std::wstring computed = TextOf(ed);
  const std::string nothing = "'' is not a valid floating point value";
  const struct {
    std::wstring pasted;
    std::wstring kept;
    std::string error;  // of the Calculate after it, if any
  } cases[] = {
      {L"5\n6", L"5", ""},
      {L"5\nabc", L"5", ""},
      {L"\n5", L"", nothing},
      {std::wstring(L"5\0"
                    L"6",
                    3),
       L"5", ""},
      {std::wstring(L"\0"
                    L"5",
                    2),
       L"", nothing},
      {L"\uFEFF5", L"\uFEFF5",
       "'\xEF\xBB\xBF"
       "5' is not a valid floating point value"},
      {L"5\r\n6", L"5", ""},
      {L"5\r6", L"5", ""},  // Wine's EDIT would keep the CR
  };
  for (const auto& c : cases) {
    window.bClearClick();
    SetClipboard(window.Window(), c.pasted);
    SendMessageW(f, EM_SETSEL, 0, -1);
    SendMessageW(f, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(f), c.kept) << Narrow(c.pasted);
    EXPECT_EQ(Calculate(window), c.error) << Narrow(c.pasted);
    EXPECT_EQ(TextOf(ed), c.error.empty() ? computed : L"") << Narrow(c.pasted);
  }
}

}  // namespace
}  // namespace korvalt::win32
