// SPDX-License-Identifier: MIT
#include "win32/text_ink.hpp"

#include <cstdint>

namespace korvalt::win32 {

namespace {

SIZE AdvanceOf(HDC dc, HFONT font, const std::wstring& text) {
  HGDIOBJ old = SelectObject(dc, font);
  SIZE advance{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &advance);
  SelectObject(dc, old);
  return advance;
}

}  // namespace

RECT TextInkBounds(HDC dc, HFONT font, const std::wstring& text) {
  RECT ink{0, 0, 0, 0};
  const SIZE advance = AdvanceOf(dc, font, text);
  if (text.empty() || advance.cx <= 0 || advance.cy <= 0) return ink;
  // Drawn with room on every side for overhangs.
  const int margin = advance.cy;
  const int width = advance.cx + 2 * margin, height = 3 * advance.cy;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(dc);
  if (bitmap == nullptr || memory == nullptr) {
    if (memory != nullptr) DeleteDC(memory);
    if (bitmap != nullptr) DeleteObject(bitmap);
    return RECT{0, 0, advance.cx, advance.cy};
  }
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  HGDIOBJ oldFont = SelectObject(memory, font);
  RECT all{0, 0, width, height};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(memory, RGB(0, 0, 0));
  SetBkMode(memory, TRANSPARENT);
  RECT at{margin, margin, width, height};
  DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &at,
            DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_NOCLIP);
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  bool any = false;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((pixels[y * width + x] & 0xFFFFFF) == 0xFFFFFF) continue;
      const RECT pixel{x - margin, y - margin, x - margin + 1, y - margin + 1};
      if (!any) ink = pixel;
      any = true;
      if (pixel.left < ink.left) ink.left = pixel.left;
      if (pixel.top < ink.top) ink.top = pixel.top;
      if (pixel.right > ink.right) ink.right = pixel.right;
      if (pixel.bottom > ink.bottom) ink.bottom = pixel.bottom;
    }
  }
  SelectObject(memory, oldFont);
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return ink;
}

SIZE TextInkSize(HDC dc, HFONT font, const std::wstring& text) {
  SIZE size = AdvanceOf(dc, font, text);
  const RECT ink = TextInkBounds(dc, font, text);
  if (ink.right > size.cx) size.cx = ink.right;
  if (ink.bottom > size.cy) size.cy = ink.bottom;
  return size;
}

}  // namespace korvalt::win32
