#include "win32/text_ink.hpp"

#include <cstdint>

namespace korvalt::win32 {

SIZE TextInkSize(HDC dc, HFONT font, const std::wstring& text) {
  HGDIOBJ old = SelectObject(dc, font);
  SIZE advance{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &advance);
  SelectObject(dc, old);
  if (text.empty() || advance.cx <= 0 || advance.cy <= 0) return advance;
  const int width = advance.cx + advance.cy, height = 2 * advance.cy;  // room for overhangs
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(dc);
  if (bitmap == nullptr || memory == nullptr) {
    if (memory != nullptr) DeleteDC(memory);
    if (bitmap != nullptr) DeleteObject(bitmap);
    return advance;
  }
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  HGDIOBJ oldFont = SelectObject(memory, font);
  RECT all{0, 0, width, height};
  FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(memory, RGB(0, 0, 0));
  SetBkMode(memory, TRANSPARENT);
  DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &all,
            DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_NOCLIP);
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  SIZE ink = advance;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((pixels[y * width + x] & 0xFFFFFF) == 0xFFFFFF) continue;
      if (x + 1 > ink.cx) ink.cx = x + 1;
      if (y + 1 > ink.cy) ink.cy = y + 1;
    }
  }
  SelectObject(memory, oldFont);
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return ink;
}

}  // namespace korvalt::win32
