// SPDX-License-Identifier: MIT
#include "win32/glyph_button.hpp"

#include <vssym32.h>

#include <cstdint>
#include <string>

#include "win32/text_ink.hpp"
#include "win32/win32_error.hpp"

namespace korvalt::win32 {

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);  // the bitmap's mask colour
constexpr int kPictures = 6;                         // PBS_NORMAL ... PBS_STYLUSHOT

// A top-down 32-bit bitmap for reading and writing pixels.
HBITMAP MakeDib(HDC dc, int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace

int GlyphIndexForState(UINT itemState) {
  if (itemState & CDIS_DISABLED) return PBS_DISABLED - 1;
  if (itemState & CDIS_SELECTED) return PBS_PRESSED - 1;
  if (itemState & CDIS_HOT) return PBS_HOT - 1;
  if (itemState & CDIS_FOCUS) return PBS_DEFAULTED - 1;
  return PBS_NORMAL - 1;
}

GlyphButtonFace::GlyphButtonFace(HINSTANCE instance, int size, int gap) : size_(size), gap_(gap) {
  // The resource holds the normal and the disabled door side by side at
  // their drawn size; they are scaled pixel for pixel, as pixel art.
  HBITMAP source = static_cast<HBITMAP>(
      LoadImageW(instance, L"EXITGLYPH", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (source == nullptr) ThrowLastError("LoadImageW(EXITGLYPH)");
  BITMAP picture{};
  GetObjectW(source, sizeof picture, &picture);
  HDC screen = GetDC(nullptr);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP scaled = MakeDib(screen, 2 * size, size, &bits);
  ReleaseDC(nullptr, screen);
  if (scaled != nullptr) {
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, scaled);
    SetStretchBltMode(to, COLORONCOLOR);
    StretchBlt(to, 0, 0, 2 * size, size, from, 0, 0, picture.bmWidth, picture.bmHeight, SRCCOPY);
    GdiFlush();
    // The columns of the normal door that hold a drawn pixel.
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    const std::uint32_t mask = 0xFF00FF;  // magenta as the DIB stores it
    inkLeft_ = size;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if ((pixels[y * 2 * size + x] & 0xFFFFFF) == mask) continue;
        if (x < inkLeft_) inkLeft_ = x;
        if (x + 1 > inkRight_) inkRight_ = x + 1;
      }
    }
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  DeleteDC(from);
  DeleteDC(to);
  DeleteObject(source);
  if (scaled == nullptr) ThrowLastError("CreateDIBSection(EXITGLYPH)");
  images_ = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, kPictures, 0);
  if (images_ == nullptr) {
    DeleteObject(scaled);
    ThrowLastError("ImageList_Create");
  }
  for (int i = 0; i < kPictures / 2; ++i) ImageList_AddMasked(images_, scaled, kTransparent);
  DeleteObject(scaled);
  // N D N D N D, then the normal door over every state but the disabled one.
  ImageList_Copy(images_, PBS_HOT - 1, images_, PBS_NORMAL - 1, ILCF_MOVE);
  ImageList_Copy(images_, kPictures - 1, images_, PBS_NORMAL - 1, ILCF_MOVE);  // PBS_STYLUSHOT
}

GlyphButtonFace::~GlyphButtonFace() {
  if (images_ != nullptr) ImageList_Destroy(images_);
}

LRESULT GlyphButtonFace::OnCustomDraw(const NMCUSTOMDRAW& draw) const {
  if (draw.dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;
  HWND button = draw.hdr.hwndFrom;
  HDC dc = draw.hdc;
  RECT client{};
  GetClientRect(button, &client);
  std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(button)) + 1, L'\0');
  caption.resize(static_cast<std::size_t>(
      GetWindowTextW(button, caption.data(), static_cast<int>(caption.size()))));
  const auto font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
  if (!captionInkKnown_ || font != inkFont_ || caption != inkCaption_) {
    captionInk_ = TextInkBounds(dc, font, caption);
    inkCaption_ = caption;
    inkFont_ = font;
    captionInkKnown_ = true;
  }
  const RECT ink = captionInk_;

  // The group runs from the glyph's first drawn column to the caption's
  // last, centred in the button.
  const int glyphInk = inkRight_ - inkLeft_;
  const int group = glyphInk + gap_ + (ink.right - ink.left);
  const int groupLeft = (client.right - group) / 2;
  const int glyphX = groupLeft - inkLeft_;
  const int textX = groupLeft + glyphInk + gap_ - ink.left;
  const int glyphY = (client.bottom - size_) / 2;
  ImageList_Draw(images_, GlyphIndexForState(draw.uItemState), dc, glyphX, glyphY, ILD_NORMAL);

  HGDIOBJ oldFont = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const bool enabled = !(draw.uItemState & CDIS_DISABLED);
  const COLORREF oldColour =
      SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const int textY = (client.bottom - metrics.tmHeight) / 2;
  RECT text{textX, textY, client.right, textY + metrics.tmHeight};
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_NOCLIP);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColour);
  SelectObject(dc, oldFont);

  if (draw.uItemState & CDIS_FOCUS) {
    // Where the system draws it on the other buttons: inside the frame.
    RECT focus = client;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
  return CDRF_SKIPDEFAULT;
}

}  // namespace korvalt::win32
