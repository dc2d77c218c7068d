#pragma once
// The window's stored layout and its adjustment to the screen density, as
// plain data: no widget is needed to compute where every control goes.
#include <array>
#include <cstddef>
#include <string_view>

namespace korvalt {

// The density the stored layout is drawn for.
inline constexpr int kDesignDpi = 96;
inline constexpr int kDesignTextHeight = 13;   // line height of the window font
inline constexpr int kDesignFontPixels = 11;   // character height of the window font
inline constexpr int kDesignClientWidth = 502;
inline constexpr int kDesignClientHeight = 223;

struct ControlRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ControlRect&, const ControlRect&) = default;
};

// Every control, in the order of DesignLayout().controls.
enum class Control : std::size_t {
  Label8, Label10, Label9,
  GroupBox1, eM, Label1, eS, Label2, eN, Label4, eB0, Label3, ef, Label5,
  GroupBox2, eEd, Label6, eE0, Label7,
  eReady, bProcess, bClear, bbExit,
};
inline constexpr std::size_t kControlCount = 23;

enum class Parent { Window, GroupBox1, GroupBox2 };

struct ControlPlacement {
  std::string_view name;
  Parent parent;
  ControlRect rect;  // relative to the parent's client area
};

struct WindowLayout {
  int clientWidth = kDesignClientWidth;
  int clientHeight = kDesignClientHeight;
  int fontPixels = kDesignFontPixels;      // the font shared by the window and most controls
  int ownFontPixels = kDesignFontPixels;   // the three centred labels' own font
  std::array<ControlPlacement, kControlCount> controls{};

  const ControlPlacement& operator[](Control c) const {
    return controls[static_cast<std::size_t>(c)];
  }
};

// The layout at 96 pixels per inch and a 13-pixel text height.
const WindowLayout& DesignLayout();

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
// differences of rounded edges; the client area and the own fonts are scaled
// by the same factor. At 96 and 13 it is the design layout itself.
WindowLayout AdjustLayoutForDensity(int dpi, int textHeight);

}  // namespace korvalt
