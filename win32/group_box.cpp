// SPDX-License-Identifier: MIT
#include "win32/group_box.hpp"

#include <commctrl.h>

#include <string>

#include "ui/layout.hpp"
#include "win32/text_ink.hpp"

namespace korvalt::win32 {

namespace {

constexpr UINT_PTR kSubclassId = 1;

void Paint(HWND box, HDC dc, int textHeight) {
  auto scaled = [textHeight](int pixels) {
    return MulDivRound(pixels, textHeight, kDesignTextHeight);
  };
  RECT client{};
  GetClientRect(box, &client);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The parent chooses the caption's colour and background, as for a label.
  auto face = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(box), WM_CTLCOLORSTATIC,
                                                    reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(box)));
  if (face == nullptr) face = GetSysColorBrush(COLOR_BTNFACE);
  if (!IsWindowEnabled(box)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));

  RECT frame = client;
  frame.top += metrics.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);

  std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
  caption.resize(static_cast<std::size_t>(
      GetWindowTextW(box, caption.data(), static_cast<int>(caption.size()))));
  if (!caption.empty()) {
    const SIZE ink = TextInkSize(dc, font, caption);
    const int left = scaled(kDesignGroupCaptionLeft), pad = scaled(kDesignGroupCaptionPad);
    RECT background{left - pad, 0, left + ink.cx + pad, ink.cy};
    FillRect(dc, &background, face);
    RECT text{left, 0, left + ink.cx, ink.cy};
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_NOCLIP);
    SetBkMode(dc, oldMode);
  }
  SelectObject(dc, oldFont);
}

LRESULT CALLBACK GroupBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR textHeight) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(box, &ps);
      Paint(box, dc, static_cast<int>(textHeight));
      EndPaint(box, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(box, reinterpret_cast<HDC>(wParam), static_cast<int>(textHeight));
      return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
      const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
      InvalidateRect(box, nullptr, TRUE);
      return result;
    }
    case WM_NCDESTROY: RemoveWindowSubclass(box, &GroupBoxProc, kSubclassId); break;
    default: break;
  }
  return DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace

void PaintAsGroupBox(HWND box, int textHeight) {
  SetWindowSubclass(box, &GroupBoxProc, kSubclassId, static_cast<DWORD_PTR>(textHeight));
}

}  // namespace korvalt::win32
