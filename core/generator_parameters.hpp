// SPDX-License-Identifier: MIT
#pragma once
// The generator's five parameters: the one list that says what they are,
// where the window shows them, what the boxes start with, and in which order
// the Calculate command reads them. A sixth parameter is a row here, a box in
// the window's layout and a factor in CalculateVoltages.
#include <array>
#include <cstddef>

#include "core/extended.hpp"

namespace korvalt {

// In the order of the table below, which is the order the command reads the
// boxes and tests the values.
enum class Parameter { PoleCount, PoleArea, TurnsPerCoil, PeakInduction, RotationFrequency };

struct ParameterRow {
  Parameter parameter;
  const char* symbol;       // in the formula
  const char* meaning;      // with its unit
  const char* box;          // the window's edit box
  const char* initialText;  // what the box holds at start-up
};

inline constexpr ParameterRow kParameters[] = {
    {Parameter::PoleCount, "n", "number of poles", "eM", "6"},
    {Parameter::PoleArea, "S", "pole area, square metres", "eS", "0.0003"},
    {Parameter::TurnsPerCoil, "N", "turns per coil", "eN", "500"},
    {Parameter::PeakInduction, "B0", "peak induction in the air gap, tesla", "eB0", "0.25"},
    {Parameter::RotationFrequency, "f", "rotation frequency, revolutions per second", "ef", "1"},
};
inline constexpr std::size_t kParameterCount = std::size(kParameters);

constexpr std::size_t IndexOf(Parameter p) noexcept { return static_cast<std::size_t>(p); }

constexpr const ParameterRow& RowOf(Parameter p) noexcept { return kParameters[IndexOf(p)]; }

constexpr bool TableFollowsTheEnum() {
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    if (IndexOf(kParameters[i].parameter) != i) return false;
  }
  return true;
}
static_assert(TableFollowsTheEnum(), "kParameters lists the parameters in enum order");

// One value per parameter, indexed by IndexOf.
using ParameterValues = std::array<Extended, kParameterCount>;

}  // namespace korvalt
