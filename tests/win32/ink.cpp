// SPDX-License-Identifier: MIT
#include "tests/win32/ink.hpp"

#include <string>

namespace korvalt::win32 {

namespace {

// Paints with draw into a width x height bitmap on the window face.
template <class Draw>
Picture Painted(int width, int height, Draw draw) {
  Picture picture;
  // An empty client area gives a picture with no pixels: it counts as zero ink, and At has nothing
  // to index.
  if (width <= 0 || height <= 0) return picture;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The parent's face first, as the window shows it under the control.
  const RECT all{0, 0, width, height};
  // A new DIB section is all zero, which is black, so any spot left unpainted would count as ink
  // without this fill.
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  draw(dc);
  // GDI may batch drawing calls; the flush finishes them before the bitmap's memory is read
  // directly.
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  picture.width = width;
  picture.height = height;
  // Rows of 32-bit pixels need no padding, so width * height covers them all. The copy must come
  // before DeleteObject, which frees bits.
  picture.pixels.assign(pixels, pixels + width * height);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return picture;
}

int DarkPixels(const Picture& picture) {
  int ink = 0;
  for (std::uint32_t pixel : picture.pixels) ink += IsDark(pixel) ? 1 : 0;
  return ink;
}

}  // namespace

bool IsDark(std::uint32_t pixel) {
  const int blue = pixel & 0xFF, green = (pixel >> 8) & 0xFF, red = (pixel >> 16) & 0xFF;
  // The weights add up to 1000, so the limit is a brightness of 100 out of 255: pure red (76245)
  // is dark, pure green (149685) is not.
  return red * 299 + green * 587 + blue * 114 < 100 * 1000;
}

Picture PictureOf(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  return Painted(client.right, client.bottom, [control](HDC dc) {
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  });
}

int InkPixels(HWND control) { return DarkPixels(PictureOf(control)); }

int InkPixelsWithRoom(HWND control, int room) {
  RECT r{};
  GetWindowRect(control, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
  // Both resizes skip the redraw, as the ink is read from a bitmap and not from the screen.
  SetWindowPos(control, nullptr, 0, 0, width + room, height + room, flags);
  const int ink = InkPixels(control);
  SetWindowPos(control, nullptr, 0, 0, width, height, flags);
  return ink;
}

int TextInkPixels(HFONT font, const std::wstring& text) {
  constexpr int kRoom = 40;  // around the text, for any overhang
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  SIZE advance{};
  GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &advance);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  // The advance width can be less than the ink, so the bitmap has kRoom spare pixels on each side:
  // an advance of 60 gives a width of 140.
  return DarkPixels(Painted(advance.cx + 2 * kRoom, advance.cy + 2 * kRoom, [&](HDC dc) {
    HGDIOBJ previous = SelectObject(dc, font);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    RECT at{kRoom, kRoom, kRoom + advance.cx, kRoom + advance.cy};
    // DT_NOCLIP lets strokes run past the rectangle into that room, and DT_NOPREFIX draws an
    // ampersand as itself.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &at,
              DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_NOCLIP);
    SelectObject(dc, previous);
  }));
}

}  // namespace korvalt::win32
