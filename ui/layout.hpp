// SPDX-License-Identifier: MIT
#pragma once
// The window as plain data: every control's name, kind, parent, place,
// caption or initial text, tab stop, colour and accessible name, the
// window's caption, and the adjustment of the places to the screen density.
// Nothing here depends on a toolkit, so any front end builds the same window
// from it, and the tests find the controls by the names it gives.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/generator_parameters.hpp"
#include "core/generator_view.hpp"

namespace korvalt {

// The window's caption (also its accessible name).
inline constexpr const char* kWindowCaption = "Korvalt V1.0";

// The density the stored layout is drawn for.
inline constexpr int kDesignDpi = 96;
inline constexpr int kDesignTextHeight = 13;  // line height of the window font
inline constexpr int kDesignFontPixels = 11;  // character height of the window font
inline constexpr int kDesignClientWidth = 502;
inline constexpr int kDesignClientHeight = 223;

// The Exit button's glyph: a square picture this many pixels wide, and the
// space between its drawn pixels and those of the caption. The two are one
// group, centred in the button.
inline constexpr int kDesignGlyphSize = 18;
inline constexpr int kDesignGlyphGap = 4;

// A group box's caption starts this far from the frame's left edge, on a
// background that reaches kDesignGroupCaptionPad pixels beyond the drawn
// text on either side; both grow with the text height.
inline constexpr int kDesignGroupCaptionLeft = 8;
inline constexpr int kDesignGroupCaptionPad = 2;

struct ControlRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ControlRect&, const ControlRect&) = default;
};

// Every control, in the order of DesignLayout().controls, which is also the
// order they are created and painted in. bbExit stays the last: the count
// is taken from it.
// clang-format off
enum class Control : std::size_t {
  Label8, Label10, Label9,
  GroupBox1, eM, Label1, eS, Label2, eN, Label4, eB0, Label3, ef, Label5,
  GroupBox2, eEd, Label6, eE0, Label7,
  eReady, bProcess, bClear, bbExit,
};
// clang-format on

constexpr std::size_t IndexOf(Control c) noexcept { return static_cast<std::size_t>(c); }

inline constexpr std::size_t kControlCount = IndexOf(Control::bbExit) + 1;

enum class Parent { Window, GroupBox1, GroupBox2 };

// What a control is; the kind alone decides the font and the width rule.
enum class ControlKind {
  Label,         // left-aligned caption beside a box: window font and colour,
                 // as wide as its text from its stored left edge
  CentredLabel,  // a heading line: centred in its full stored width, with a
                 // font of its own (scaled with the layout) and its own colour
  GroupBox,      // a framed group with a title
  Edit,          // a one-line edit box
  Button,        // a push button
  GlyphButton,   // a push button with the open-door glyph left of its caption
};

constexpr bool HasOwnFont(ControlKind k) noexcept { return k == ControlKind::CentredLabel; }
constexpr bool IsSizedToText(ControlKind k) noexcept { return k == ControlKind::Label; }
constexpr bool IsLabel(ControlKind k) noexcept {
  return k == ControlKind::Label || k == ControlKind::CentredLabel;
}
constexpr bool IsButton(ControlKind k) noexcept {
  return k == ControlKind::Button || k == ControlKind::GlyphButton;
}

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr int kNoTabStop = -1;

struct ControlRow {
  Control id;
  std::string_view name;  // the program's name for the control (objectName)
  ControlKind kind;
  Parent parent;
  ControlRect rect;             // relative to the parent's client area
  const char* text = "";        // UTF-8: caption, title or initial text
  int tabIndex = kNoTabStop;    // place in the focus cycle; labels and groups have none
  std::optional<Rgb> colour{};  // text colour when not the window's
  // The label that names an edit box: its text is the box's accessible name.
  std::optional<Control> caption{};
  // An accessible name of its own; when null the name is the caption's text
  // (edit boxes), the control's own text (buttons, groups) or none (labels).
  const char* accessibleName = nullptr;
  bool defaultButton = false;  // the button Enter clicks while no other button has the focus
};

struct WindowLayout {
  int clientWidth = kDesignClientWidth;
  int clientHeight = kDesignClientHeight;
  int fontPixels = kDesignFontPixels;     // the font shared by the window and most controls
  int ownFontPixels = kDesignFontPixels;  // the font of the controls with HasOwnFont
  int glyphSize = kDesignGlyphSize;       // the Exit glyph's width and height
  int glyphGap = kDesignGlyphGap;         // between the glyph and the caption
  std::array<ControlRow, kControlCount> controls{};

  constexpr const ControlRow& operator[](Control c) const { return controls[IndexOf(c)]; }
};

// The layout at 96 pixels per inch and a 13-pixel text height.
const WindowLayout& DesignLayout();

// One control's row of the design layout.
const ControlRow& RowOf(Control c);

// The edit box that holds a parameter (the one kParameters names), and the
// boxes the commands write.
Control BoxOf(Parameter p);
Control BoxOf(OutputBox box);

// The control's accessible name (UTF-8), "" for none.
const char* AccessibleNameOf(Control c);

// The controls that take the focus, in tab order (Tab from the last wraps to
// the first); the first is where the focus starts. The count is checked
// against the table's tab stops when ui/layout.cpp is compiled.
inline constexpr std::size_t kTabStopCount = 11;
const std::array<Control, kTabStopCount>& TabOrder();

// value * numerator / denominator rounded to the nearest integer, halves away
// from zero. denominator must be positive.
int MulDivRound(int value, int numerator, int denominator);

// The window font's character height on a screen of dpi logical pixels per inch.
int FontPixelsForDpi(int dpi);

// True when the screen or the font differ from the design and the layout has
// to be adjusted.
bool NeedsDensityAdjustment(int dpi, int textHeight);

// The design layout adjusted to a screen of dpi pixels per inch on which the
// window font, at FontPixelsForDpi(dpi), measures textHeight: every edge is
// multiplied by textHeight / 13 and rounded, so widths and heights are
// differences of rounded edges; the client area, the own fonts, the glyph
// and its gap are scaled by the same factor. At 96 and 13 it is the design
// layout itself.
WindowLayout AdjustLayoutForDensity(int dpi, int textHeight);

}  // namespace korvalt
