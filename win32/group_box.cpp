// SPDX-License-Identifier: MIT
#include "win32/group_box.hpp"

#include <string>

#include "ui/layout.hpp"
#include "win32/text_ink.hpp"

namespace korvalt::win32 {

namespace {

// The BUTTON class's own window procedure, which the boxes hand every other
// message on to (see win32/paste.cpp for why not the common controls'
// subclass chain).
WNDPROC buttonProc = nullptr;

// What a box keeps between its paints, in its GWLP_USERDATA.
struct BoxState {
  int textHeight;  // the window font's measured text height
  bool inkKnown;   // whether ink holds for the box's caption and font now
  SIZE ink;        // the caption's drawn size (win32/text_ink.hpp)
};

BoxState* StateOf(HWND box) {
  return reinterpret_cast<BoxState*>(GetWindowLongPtrW(box, GWLP_USERDATA));
}

void Paint(HWND box, HDC dc, BoxState& state) {
  const int textHeight = state.textHeight;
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
    // Drawn once into a bitmap to measure, then kept until the caption or
    // the font changes: a box is painted many times with the same.
    if (!state.inkKnown) {
      state.ink = TextInkSize(dc, font, caption);
      state.inkKnown = true;
    }
    const SIZE ink = state.ink;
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

LRESULT CALLBACK GroupBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  BoxState* state = StateOf(box);
  if (state == nullptr) return CallWindowProcW(buttonProc, box, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(box, &ps);
      Paint(box, dc, *state);
      EndPaint(box, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(box, reinterpret_cast<HDC>(wParam), *state); return 0;
    case WM_SETFONT: state->inkKnown = false; break;
    case WM_SETTEXT:
    case WM_ENABLE: {
      if (message == WM_SETTEXT) state->inkKnown = false;
      const LRESULT result = CallWindowProcW(buttonProc, box, message, wParam, lParam);
      InvalidateRect(box, nullptr, TRUE);
      return result;
    }
    case WM_NCDESTROY: {
      SetWindowLongPtrW(box, GWLP_USERDATA, 0);
      delete state;
      break;
    }
    default: break;
  }
  return CallWindowProcW(buttonProc, box, message, wParam, lParam);
}

}  // namespace

void PaintAsGroupBox(HWND box, int textHeight) {
  const auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(box, GWLP_WNDPROC));
  if (own == &GroupBoxProc) {
    StateOf(box)->textHeight = textHeight;
    StateOf(box)->inkKnown = false;
    return;
  }
  if (own == nullptr || (buttonProc != nullptr && own != buttonProc)) return;  // painted as is
  buttonProc = own;
  SetWindowLongPtrW(box, GWLP_USERDATA,
                    reinterpret_cast<LONG_PTR>(new BoxState{textHeight, false, {}}));
  SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GroupBoxProc));
}

}  // namespace korvalt::win32
