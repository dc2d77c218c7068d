#include "core/generator_commands.hpp"

#include <string>

#include "core/decimal_format.hpp"
#include "core/decimal_parse.hpp"
#include "core/extended_bits.hpp"
#include "core/fpu.hpp"
#include "core/voltages.hpp"

namespace korvalt {

void RunCalculate(GeneratorView& view) {
  // The flags are cleared once here. Every conversion and the products leave
  // them clear again, so none of them needs to look at them on entry.
  const FpuFlagsClear flagsClear = ClearFpuFlags();

  // Each box is read only after the one before it has parsed.
  ParameterValues values;
  for (const ParameterRow& row : kParameters) {
    const std::string text = view.InputText(row.parameter);
    StoreBits(ParseDecimalBits(TrimmedBlanks(text), flagsClear), values[IndexOf(row.parameter)]);
  }

  const Voltages v = CalculateVoltages(values, flagsClear);
  if (!v.allPositive) {
    view.SetOutputText(OutputBox::Ed, "");
    view.SetOutputText(OutputBox::E0, "");
    view.SetOutputText(OutputBox::Ready, kNonPositiveText);
    return;
  }
  // Both texts are made before the first is written.
  const std::string ed = FormatSignificant(BitsOf(v.ed), kResultDigits, flagsClear);
  const std::string e0 = FormatSignificant(BitsOf(v.e0), kResultDigits, flagsClear);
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
