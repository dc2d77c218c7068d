// SPDX-License-Identifier: MIT
// The window's one description: the table of its controls at the design
// density (DesignLayout), checked when compiled against the parameters and
// the tab order; the look-ups the windows make in it (a row, a parameter's
// box, an accessible name, the tab order) and the density adjustment.
#include "ui/layout.hpp"

#include <cstdlib>

#include "core/generator_parameters.hpp"
#include "core/generator_texts.hpp"

namespace korvalt {

namespace {

// Small constexpr helpers each build one kind of row, MakeDesignLayout puts the rows together as
// kDesign, and the checks, kTabOrder and kParameterBoxes are all worked out from it by the
// compiler, so a table that breaks a checked rule does not build. At run time the look-ups only
// read these constants. AdjustLayoutForDensity changes a copy and scales from the design values,
// so rounding errors do not build up from one call to the next.
constexpr Rgb kHeadingColour{0, 0, 255};  // the two heading lines
constexpr Rgb kCreditColour{128, 0, 0};   // the credit line

// The names of the row's control, as the enumerator and as text.
#define KORVALT_CONTROL(name) Control::name, #name

// The rows are laid out as a table, one control to a row (a long row wraps
// onto a second line).
// clang-format off
constexpr ControlRow Heading(Control id, std::string_view name, ControlRect rect,
                              const char* text, Rgb colour) {
  return {id, name, ControlKind::CentredLabel, Parent::Window, rect, text, kNoTabStop, colour};
}

constexpr ControlRow Caption(Control id, std::string_view name, Parent parent, ControlRect rect,
                              const char* text) {
  // The members left out keep ControlRow's defaults: no tab stop, no colour of its own and no
  // caption label.
  return {id, name, ControlKind::Label, parent, rect, text};
}

constexpr ControlRow Group(Control id, std::string_view name, ControlRect rect, const char* title) {
  return {id, name, ControlKind::GroupBox, Parent::Window, rect, title};
}

// A parameter's box: its name and initial text are the parameter's own.
constexpr ControlRow ParameterBox(Control id, std::string_view name, Parameter p,
                                   ControlRect rect, int tabIndex, Control caption) {
  // The empty braces leave the colour unset. The caption is the label from which AccessibleNameOf
  // takes the box's name.
  return {id, name, ControlKind::Edit, Parent::GroupBox1, rect, RowOf(p).initialText, tabIndex,
          {}, caption};
}

constexpr ControlRow ResultBox(Control id, std::string_view name, ControlRect rect, int tabIndex,
                                Control caption) {
  return {id, name, ControlKind::Edit, Parent::GroupBox2, rect, "", tabIndex, {}, caption};
}

constexpr ControlRow PushButton(Control id, std::string_view name, ControlKind kind,
                                 ControlRect rect, const char* text, int tabIndex,
                                 bool defaultButton = false) {
  // With neither a caption nor an accessible name, AccessibleNameOf falls through to the button's
  // own text.
  return {id,       name, kind, Parent::Window, rect, text, tabIndex, {}, {}, nullptr,
          defaultButton};
}

constexpr WindowLayout MakeDesignLayout() {
  using P = Parent;
  using Pm = Parameter;
  WindowLayout layout;
  // A row's position must equal its enumerator's value, since WindowLayout looks rows up by index.
  // Places inside a group box count from that box: eM at (8, 16) in GroupBox1 at (16, 64) stands
  // at (24, 80) in the window.
  layout.controls = {{
      Heading(KORVALT_CONTROL(Label8), {8, 8, 489, 13},
              "Расчет выходного напряжения n - полюсного низкооборотного", kHeadingColour),
      Heading(KORVALT_CONTROL(Label10), {0, 24, 497, 13},
              "электрогенератора на постоянных магнитах", kHeadingColour),
      Heading(KORVALT_CONTROL(Label9), {8, 40, 489, 13}, "Разработчики: команда Korvalt",
              kCreditColour),
      Group(KORVALT_CONTROL(GroupBox1), {16, 64, 249, 145}, "Параметры генератора:"),
      ParameterBox(KORVALT_CONTROL(eM), Pm::PoleCount, {8, 16, 57, 21}, 3, Control::Label1),
      Caption(KORVALT_CONTROL(Label1), P::GroupBox1, {72, 24, 88, 13}, "Число полюсов n"),
      ParameterBox(KORVALT_CONTROL(eS), Pm::PoleArea, {8, 40, 57, 21}, 4, Control::Label2),
      Caption(KORVALT_CONTROL(Label2), P::GroupBox1, {72, 48, 130, 13}, "Площадь полюса S, кв. м"),
      ParameterBox(KORVALT_CONTROL(eN), Pm::TurnsPerCoil, {8, 64, 57, 21}, 5, Control::Label4),
      Caption(KORVALT_CONTROL(Label4), P::GroupBox1, {72, 72, 126, 13}, "Число витков катушки N"),
      ParameterBox(KORVALT_CONTROL(eB0), Pm::PeakInduction, {8, 88, 57, 21}, 6, Control::Label3),
      Caption(KORVALT_CONTROL(Label3), P::GroupBox1, {72, 96, 163, 13},
              "Макс. индукция в зазоре B0, Тл"),
      ParameterBox(KORVALT_CONTROL(ef), Pm::RotationFrequency, {8, 112, 57, 21}, 7,
                   Control::Label5),
      Caption(KORVALT_CONTROL(Label5), P::GroupBox1, {72, 120, 146, 13},
              "Частота вращения f, об./сек"),
      Group(KORVALT_CONTROL(GroupBox2), {280, 64, 209, 73}, "Выходное напряжение:"),
      ResultBox(KORVALT_CONTROL(eEd), {8, 16, 57, 21}, 8, Control::Label6),
      Caption(KORVALT_CONTROL(Label6), P::GroupBox2, {72, 24, 104, 13}, "Действ. значение, В"),
      ResultBox(KORVALT_CONTROL(eE0), {8, 40, 57, 21}, 9, Control::Label7),
      Caption(KORVALT_CONTROL(Label7), P::GroupBox2, {72, 48, 68, 13}, "Амплитуда, В"),
      {KORVALT_CONTROL(eReady), ControlKind::Edit, P::Window, {280, 144, 209, 21}, kReadyText, 10,
       {}, {}, "Состояние"},
      PushButton(KORVALT_CONTROL(bProcess), ControlKind::Button, {280, 184, 65, 25}, "Расчет", 0,
                 true),
      PushButton(KORVALT_CONTROL(bClear), ControlKind::Button, {352, 184, 65, 25}, "Очистить", 1),
      PushButton(KORVALT_CONTROL(bbExit), ControlKind::GlyphButton, {424, 184, 67, 25}, "Выход",
                 2),
  }};
  return layout;
}

// clang-format on

#undef KORVALT_CONTROL

constexpr WindowLayout kDesign = MakeDesignLayout();

// Looking up a row never compares its id, so a misplaced row would silently give another control's
// data. A row left out is caught too: the array's last element would then be value-initialised
// with id 0, which does not match its index.
constexpr bool RowsFollowTheEnum() {
  for (std::size_t i = 0; i < kControlCount; ++i) {
    if (IndexOf(kDesign.controls[i].id) != i) return false;
  }
  return true;
}
static_assert(RowsFollowTheEnum(), "the rows are in the order of Control");

// Compares names exactly, including case, and yields nullopt when no row matches.
constexpr std::optional<Control> FindControl(std::string_view name) {
  for (const ControlRow& c : kDesign.controls) {
    if (c.name == name) return c.id;
  }
  return std::nullopt;
}

// Every parameter's box is an edit box of the table that starts with the
// parameter's initial text.
constexpr bool ParameterBoxesExist() {
  for (const ParameterRow& p : kParameters) {
    const std::optional<Control> box = FindControl(p.box);
    if (!box) return false;
    const ControlRow& row = kDesign[*box];
    // Wrapping row.text in a string_view compares the characters rather than the addresses.
    if (row.kind != ControlKind::Edit || std::string_view(row.text) != p.initialText) return false;
  }
  return true;
}
static_assert(ParameterBoxesExist(), "each parameter names its edit box of the window");

// The tab indices are 0 ... kTabStopCount - 1, each once, on the controls
// that can hold the focus; exactly one button is the default.
constexpr std::array<Control, kTabStopCount> MakeTabOrder() {
  std::array<Control, kTabStopCount> order{};
  std::array<bool, kTabStopCount> seen{};
  std::size_t stops = 0;
  int defaults = 0;
  for (const ControlRow& c : kDesign.controls) {
    if (c.defaultButton) ++defaults;
    const bool focusable = c.kind == ControlKind::Edit || IsButton(c.kind);
    if (c.tabIndex == kNoTabStop) {
      if (focusable) throw "a box or button without a tab stop";
      continue;
    }
    if (!focusable) throw "a tab stop on a control that takes no focus";
    const auto at = static_cast<std::size_t>(c.tabIndex);
    // The range tests stand before seen[at], so the array is never read out of bounds; a negative
    // index is refused here as well.
    if (c.tabIndex < 0 || at >= kTabStopCount || seen[at]) throw "a tab index out of place";
    seen[at] = true;
    order[at] = c.id;
    ++stops;
  }
  // The loop lets through only distinct indices below kTabStopCount, so reaching that count proves
  // that no place in the order is left unfilled.
  if (stops != kTabStopCount || defaults != 1) throw "tab stops or default button miscounted";
  return order;
}

constexpr std::array<Control, kTabStopCount> kTabOrder = MakeTabOrder();

constexpr std::array<Control, kParameterCount> MakeParameterBoxes() {
  std::array<Control, kParameterCount> boxes{};
  // The dereference relies on ParameterBoxesExist, asserted above, having found a control for each
  // name. The boxes come out in the order of kParameters, and BoxOf reads them by IndexOf(p), so
  // the two orders must agree.
  for (std::size_t i = 0; i < kParameterCount; ++i) boxes[i] = *FindControl(kParameters[i].box);
  return boxes;
}

constexpr std::array<Control, kParameterCount> kParameterBoxes = MakeParameterBoxes();

}  // namespace

const WindowLayout& DesignLayout() { return kDesign; }

const ControlRow& RowOf(Control c) { return kDesign[c]; }

Control BoxOf(Parameter p) { return kParameterBoxes[IndexOf(p)]; }

Control BoxOf(OutputBox box) {
  switch (box) {
    case OutputBox::Ed: return Control::eEd;
    case OutputBox::E0: return Control::eE0;
    case OutputBox::Ready: return Control::eReady;
  }
  // Reached only for a value that is none of the enumerators.
  return Control::eReady;
}

// The order of the tests sets the precedence: a name of its own, then the caption label's text,
// then nothing for labels, then the control's own text. For eM the second test applies and gives
// the text of Label1, not the number in the box.
const char* AccessibleNameOf(Control c) {
  const ControlRow& row = kDesign[c];
  if (row.accessibleName != nullptr) return row.accessibleName;
  if (row.caption) return kDesign[*row.caption].text;
  if (IsLabel(row.kind)) return "";
  return row.text;
}

const std::array<Control, kTabStopCount>& TabOrder() { return kTabOrder; }

int MulDivRound(int value, int numerator, int denominator) {
  // Exact in 64 bits for every size a window can have.
  const long long product = static_cast<long long>(value) * numerator;
  const long long quotient = product / denominator;
  const long long remainder = product % denominator;
  long long result = quotient;
  // Division truncates towards zero, so the result moves one step away from zero when the
  // remainder is at least half the denominator. The sign comes from the product because the
  // quotient may be 0: -1 * 1 / 2 has quotient 0 and remainder -1, and gives -1.
  if (2 * std::llabs(remainder) >= denominator) result += product < 0 ? -1 : 1;
  return static_cast<int>(result);
}

// At 120 dpi, 11 * 120 / 96 = 13.75 gives 14; at 144 dpi, 16.5 gives 17.
int FontPixelsForDpi(int dpi) { return MulDivRound(kDesignFontPixels, dpi, kDesignDpi); }

// The text height is tested as well because a font can measure something other than 13 even at 96
// dpi.
bool NeedsDensityAdjustment(int dpi, int textHeight) {
  return dpi != kDesignDpi || textHeight != kDesignTextHeight;
}

WindowLayout AdjustLayoutForDensity(int dpi, int textHeight) {
  WindowLayout layout = kDesign;
  // Step 1: the window font follows the screen density.
  if (dpi != kDesignDpi) layout.fontPixels = FontPixelsForDpi(dpi);
  // Step 2: everything follows the text height the font measures.
  if (textHeight == kDesignTextHeight) return layout;
  // From here on only textHeight counts; dpi has had its effect through fontPixels.
  auto scale = [textHeight](int v) { return MulDivRound(v, textHeight, kDesignTextHeight); };
  layout.clientWidth = scale(kDesign.clientWidth);
  layout.clientHeight = scale(kDesign.clientHeight);
  layout.ownFontPixels = scale(kDesign.ownFontPixels);
  layout.glyphSize = scale(kDesign.glyphSize);
  layout.glyphGap = scale(kDesign.glyphGap);
  for (ControlRow& c : layout.controls) {
    const ControlRect r = c.rect;
    const int left = scale(r.left);
    const int top = scale(r.top);
    // Scaling edges instead of sizes keeps edges that coincide in the design together, but lets
    // equal sizes differ by a pixel. At a text height of 15, eM's top 16 becomes 18 and its bottom
    // 37 becomes 43, a height of 25; eS runs from 46 to 70, a height of 24.
    c.rect = {left, top, scale(r.left + r.width) - left, scale(r.top + r.height) - top};
  }
  return layout;
}

}  // namespace korvalt
