#include "ui/layout.hpp"

#include <cstdlib>

namespace korvalt {

namespace {

constexpr WindowLayout MakeDesignLayout() {
  using P = Parent;
  WindowLayout layout;
  layout.controls = {{
      {"Label8", P::Window, {8, 8, 489, 13}},
      {"Label10", P::Window, {0, 24, 497, 13}},
      {"Label9", P::Window, {8, 40, 489, 13}},
      {"GroupBox1", P::Window, {16, 64, 249, 145}},
      {"eM", P::GroupBox1, {8, 16, 57, 21}},
      {"Label1", P::GroupBox1, {72, 24, 88, 13}},
      {"eS", P::GroupBox1, {8, 40, 57, 21}},
      {"Label2", P::GroupBox1, {72, 48, 130, 13}},
      {"eN", P::GroupBox1, {8, 64, 57, 21}},
      {"Label4", P::GroupBox1, {72, 72, 126, 13}},
      {"eB0", P::GroupBox1, {8, 88, 57, 21}},
      {"Label3", P::GroupBox1, {72, 96, 163, 13}},
      {"ef", P::GroupBox1, {8, 112, 57, 21}},
      {"Label5", P::GroupBox1, {72, 120, 146, 13}},
      {"GroupBox2", P::Window, {280, 64, 209, 73}},
      {"eEd", P::GroupBox2, {8, 16, 57, 21}},
      {"Label6", P::GroupBox2, {72, 24, 104, 13}},
      {"eE0", P::GroupBox2, {8, 40, 57, 21}},
      {"Label7", P::GroupBox2, {72, 48, 68, 13}},
      {"eReady", P::Window, {280, 144, 209, 21}},
      {"bProcess", P::Window, {280, 184, 65, 25}},
      {"bClear", P::Window, {352, 184, 65, 25}},
      {"bbExit", P::Window, {424, 184, 67, 25}},
  }};
  return layout;
}

const WindowLayout kDesign = MakeDesignLayout();

}  // namespace

const WindowLayout& DesignLayout() { return kDesign; }

int MulDivRound(int value, int numerator, int denominator) {
  // Exact in 64 bits for every size a window can have.
  const long long product = static_cast<long long>(value) * numerator;
  const long long quotient = product / denominator;
  const long long remainder = product % denominator;
  long long result = quotient;
  if (2 * std::llabs(remainder) >= denominator) result += product < 0 ? -1 : 1;
  return static_cast<int>(result);
}

int FontPixelsForDpi(int dpi) { return MulDivRound(kDesignFontPixels, dpi, kDesignDpi); }

bool NeedsDensityAdjustment(int dpi, int textHeight) {
  return dpi != kDesignDpi || textHeight != kDesignTextHeight;
}

WindowLayout AdjustLayoutForDensity(int dpi, int textHeight) {
  WindowLayout layout = kDesign;
  // Step 1: the window font follows the screen density.
  if (dpi != kDesignDpi) layout.fontPixels = FontPixelsForDpi(dpi);
  // Step 2: everything follows the text height the font measures.
  if (textHeight == kDesignTextHeight) return layout;
  auto scale = [textHeight](int v) { return MulDivRound(v, textHeight, kDesignTextHeight); };
  layout.clientWidth = scale(kDesign.clientWidth);
  layout.clientHeight = scale(kDesign.clientHeight);
  layout.ownFontPixels = scale(kDesign.ownFontPixels);
  for (ControlPlacement& c : layout.controls) {
    const ControlRect r = c.rect;
    const int left = scale(r.left);
    const int top = scale(r.top);
    c.rect = {left, top, scale(r.left + r.width) - left, scale(r.top + r.height) - top};
  }
  return layout;
}

}  // namespace korvalt
