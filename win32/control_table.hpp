#pragma once
// What the Windows edition needs to know about each control beyond its
// place in the shared layout table (ui/layout.hpp): its kind, its caption or
// initial text, its colour and whether it has a font of its own, and the
// tab order. The window reads these only through this header.
#include <array>
#include <cstdint>

#include "ui/layout.hpp"

namespace korvalt::win32 {

enum class ControlKind {
  Label,         // left-aligned static text in the window font
  CentredLabel,  // a heading line: centred, own font and colour
  GroupBox,
  Edit,
  Button,
  GlyphButton,   // a push button with the open-door glyph left of its caption
};

struct ControlTraits {
  ControlKind kind = ControlKind::Label;
  const char* text = "";        // UTF-8: caption or initial text
  std::uint32_t colour = 0;     // 0x00BBGGRR; only for CentredLabel
  bool defaultButton = false;   // the button that Enter clicks unless another has the focus
};

const ControlTraits& TraitsOf(Control c);

// The controls that take the focus, in tab order (Tab from the last wraps
// to the first).
inline constexpr std::size_t kTabStopCount = 11;
const std::array<Control, kTabStopCount>& TabOrder();

// The window's caption.
inline constexpr const char* kWindowCaption = "Korvalt V1.0";

}  // namespace korvalt::win32
