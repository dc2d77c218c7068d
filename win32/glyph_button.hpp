// SPDX-License-Identifier: MIT
#pragma once
// The Exit button's face: the open-door glyph and the caption drawn as one
// group, centred in the button, the glyph at the layout's size and the two
// the layout's gap apart (measured between their drawn pixels). The button
// stays the system's BUTTON, which draws its frame; the group is drawn from
// its custom-draw notification.
#include <windows.h>
#include <commctrl.h>

#include <string>

namespace korvalt::win32 {

// The glyph's picture for a button state (NMCUSTOMDRAW's uItemState): its
// index in the image list, which holds a picture for each push-button state
// PBS_NORMAL ... PBS_STYLUSHOT at index state - 1, the disabled door at
// PBS_DISABLED - 1 and the normal door everywhere else.
int GlyphIndexForState(UINT itemState);

class GlyphButtonFace {
 public:
  // Loads the glyph resource EXITGLYPH at size x size pixels.
  GlyphButtonFace(HINSTANCE instance, int size, int gap);
  ~GlyphButtonFace();
  GlyphButtonFace(const GlyphButtonFace&) = delete;
  GlyphButtonFace& operator=(const GlyphButtonFace&) = delete;

  HIMAGELIST Images() const noexcept { return images_; }

  // The answer to the button's NM_CUSTOMDRAW: after the system has drawn
  // the frame, the group and, with the focus, the focus rectangle.
  LRESULT OnCustomDraw(const NMCUSTOMDRAW& draw) const;

 private:
  HIMAGELIST images_ = nullptr;
  int size_;
  int gap_;
  int inkLeft_ = 0;   // the first column of the glyph with a drawn pixel
  int inkRight_ = 0;  // one past the last
  // The caption's drawn pixels (win32/text_ink.hpp), measured at the first
  // paint and kept for as long as the caption and its font stay.
  mutable std::wstring inkCaption_;
  mutable HFONT inkFont_ = nullptr;
  mutable RECT captionInk_{};
  mutable bool captionInkKnown_ = false;
};

}  // namespace korvalt::win32
