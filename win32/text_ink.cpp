// SPDX-License-Identifier: MIT
#include "win32/text_ink.hpp"

#include <cstdint>

namespace korvalt::win32 {

TextInkMeter::~TextInkMeter() {
  if (memory_ != nullptr) {
    if (oldFont_ != nullptr) SelectObject(memory_, oldFont_);
    if (oldBitmap_ != nullptr) SelectObject(memory_, oldBitmap_);
    DeleteDC(memory_);
  }
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

SIZE TextInkMeter::Advance(HFONT font, const std::wstring& text) {
  HGDIOBJ old = SelectObject(dc_, font);
  SIZE advance{};
  GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &advance);
  SelectObject(dc_, old);
  return advance;
}

// A top-down 32-bit bitmap of at least width x height, selected into the
// memory context; false when the system has none to give.
bool TextInkMeter::Reserve(int width, int height) {
  if (memory_ == nullptr) {
    memory_ = CreateCompatibleDC(dc_);
    if (memory_ == nullptr) return false;
    SetTextColor(memory_, RGB(0, 0, 0));
    SetBkMode(memory_, TRANSPARENT);
  }
  if (bitmap_ != nullptr && width <= width_ && height <= height_) return true;
  if (bitmap_ != nullptr) {
    SelectObject(memory_, oldBitmap_);
    DeleteObject(bitmap_);
    bitmap_ = nullptr;
  }
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
  if (bitmap_ == nullptr) return false;
  oldBitmap_ = SelectObject(memory_, bitmap_);
  width_ = width;
  height_ = height;
  return true;
}

RECT TextInkMeter::BoundsWithAdvance(HFONT font, const std::wstring& text, SIZE advance) {
  RECT ink{0, 0, 0, 0};
  if (text.empty() || advance.cx <= 0 || advance.cy <= 0) return ink;
  // Drawn with room on every side for overhangs.
  const int margin = advance.cy;
  const int width = advance.cx + 2 * margin, height = 3 * advance.cy;
  if (!Reserve(width, height)) return RECT{0, 0, advance.cx, advance.cy};
  HGDIOBJ old = SelectObject(memory_, font);
  if (oldFont_ == nullptr) oldFont_ = old;
  // The whole bitmap, so that no pixel of an earlier text stays in it.
  RECT all{0, 0, width_, height_};
  FillRect(memory_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  RECT at{margin, margin, width, height};
  DrawTextW(memory_, text.c_str(), static_cast<int>(text.size()), &at,
            DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_NOCLIP);
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits_);
  bool any = false;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((pixels[y * width_ + x] & 0xFFFFFF) == 0xFFFFFF) continue;
      const RECT pixel{x - margin, y - margin, x - margin + 1, y - margin + 1};
      if (!any) ink = pixel;
      any = true;
      if (pixel.left < ink.left) ink.left = pixel.left;
      if (pixel.top < ink.top) ink.top = pixel.top;
      if (pixel.right > ink.right) ink.right = pixel.right;
      if (pixel.bottom > ink.bottom) ink.bottom = pixel.bottom;
    }
  }
  return ink;
}

RECT TextInkMeter::Bounds(HFONT font, const std::wstring& text) {
  return BoundsWithAdvance(font, text, Advance(font, text));
}

SIZE TextInkMeter::Size(HFONT font, const std::wstring& text) {
  SIZE size = Advance(font, text);
  const RECT ink = BoundsWithAdvance(font, text, size);
  if (ink.right > size.cx) size.cx = ink.right;
  if (ink.bottom > size.cy) size.cy = ink.bottom;
  return size;
}

SIZE TextInkSize(HDC dc, HFONT font, const std::wstring& text) {
  TextInkMeter meter(dc);
  return meter.Size(font, text);
}

RECT TextInkBounds(HDC dc, HFONT font, const std::wstring& text) {
  TextInkMeter meter(dc);
  return meter.Bounds(font, text);
}

}  // namespace korvalt::win32
