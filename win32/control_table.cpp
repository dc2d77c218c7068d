/*
 * Holds two constant tables and the functions that look into them. One table gives each control's
 * kind, text, colour and default flag and is indexed by the Control value itself; the other lists
 * the focusable controls in order. Both functions return references to the tables, so nothing is
 * copied and the results stay valid while the program runs.
 */
#include "win32/control_table.hpp"

#include "core/generator_parameters.hpp"
#include "core/generator_texts.hpp"

namespace korvalt::win32 {

namespace {

// Red goes in the lowest byte, as in a COLORREF: (128, 0, 0) gives 0x00000080 and (0, 0, 255)
// gives 0x00FF0000. Parts must lie in 0 to 255, or they spill into the next byte.
constexpr std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b) << 16;
}

constexpr std::uint32_t kHeadingColour = Rgb(0, 0, 255);  // the two heading lines
constexpr std::uint32_t kCreditColour = Rgb(128, 0, 0);   // the credit line

constexpr const char* kCreditText = "Разработчики: команда Korvalt";

using K = ControlKind;
using korvalt::Parameter;
using korvalt::RowOf;

// In the order of the Control enumeration.
const std::array<ControlTraits, kControlCount> kTraits = {{
    {K::CentredLabel, "Расчет выходного напряжения n - полюсного низкооборотного", kHeadingColour},
    {K::CentredLabel, "электрогенератора на постоянных магнитах", kHeadingColour},
    {K::CentredLabel, kCreditText, kCreditColour},
    {K::GroupBox, "Параметры генератора:"},
    {K::Edit, RowOf(Parameter::PoleCount).initialText},
    {K::Label, "Число полюсов n"},
    {K::Edit, RowOf(Parameter::PoleArea).initialText},
    {K::Label, "Площадь полюса S, кв. м"},
    {K::Edit, RowOf(Parameter::TurnsPerCoil).initialText},
    {K::Label, "Число витков катушки N"},
    {K::Edit, RowOf(Parameter::PeakInduction).initialText},
    {K::Label, "Макс. индукция в зазоре B0, Тл"},
    {K::Edit, RowOf(Parameter::RotationFrequency).initialText},
    {K::Label, "Частота вращения f, об./сек"},
    {K::GroupBox, "Выходное напряжение:"},
    {K::Edit, ""},
    {K::Label, "Действ. значение, В"},
    {K::Edit, ""},
    {K::Label, "Амплитуда, В"},
    {K::Edit, kReadyText},
    {K::Button, "Расчет", 0, true},
    {K::Button, "Очистить"},
    {K::GlyphButton, "Выход"},
}};

// Three buttons, then eight edit boxes, make up kTabStopCount. Keep the two in step: an extra
// entry does not compile, but a missing one silently leaves a trailing element with Control value
// 0.
const std::array<Control, kTabStopCount> kTabOrder = {
    Control::bProcess, Control::bClear, Control::bbExit, Control::eM,  Control::eS,    Control::eN,
    Control::eB0,      Control::ef,     Control::eEd,    Control::eE0, Control::eReady,
};

}  // namespace

// The index is not checked, and a row out of enumeration order would give a control its
// neighbour's traits.
const ControlTraits& TraitsOf(Control c) { return kTraits[static_cast<std::size_t>(c)]; }

const std::array<Control, kTabStopCount>& TabOrder() { return kTabOrder; }

}  // namespace korvalt::win32
