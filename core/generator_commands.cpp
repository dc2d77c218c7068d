// SPDX-License-Identifier: MIT
#include "core/generator_commands.hpp"

#include <string>

#include "core/decimal_format.hpp"
#include "core/decimal_parse.hpp"
#include "core/voltages.hpp"

namespace korvalt {

void RunCalculate(GeneratorView& view) {
  // Each box is read only after the one before it has parsed.
  ParameterValues values;
  for (const ParameterRow& row : kParameters) {
    values[IndexOf(row.parameter)] = ParseDecimalText(TrimmedBlanks(view.InputText(row.parameter)));
  }

  const Voltages v = CalculateVoltages(values);
  if (!v.allPositive) {
    view.SetOutputText(OutputBox::Ed, "");
    view.SetOutputText(OutputBox::E0, "");
    view.SetOutputText(OutputBox::Ready, kNonPositiveText);
    return;
  }
  // Both texts are made before the first is written.
  const std::string ed = FormatSignificant(v.ed, kResultDigits);
  const std::string e0 = FormatSignificant(v.e0, kResultDigits);
  view.SetOutputText(OutputBox::Ed, ed);
  view.SetOutputText(OutputBox::E0, e0);
  view.SetOutputText(OutputBox::Ready, kReadyText);
}

void RunClear(GeneratorView& view) {
  view.SetOutputText(OutputBox::Ready, kReadyText);
  view.SetOutputText(OutputBox::Ed, "");
  view.SetOutputText(OutputBox::E0, "");
}

}  // namespace korvalt
