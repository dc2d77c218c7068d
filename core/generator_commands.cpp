#include "core/generator_commands.hpp"

#include "core/decimal_format.hpp"
#include "core/decimal_parse.hpp"
#include "core/voltages.hpp"

namespace korvalt {

namespace {

Extended ParseBox(const GeneratorView& view, InputBox box) {
  return ParseDecimalText(TrimBlanks(view.InputText(box)));
}

}  // namespace

void RunCalculate(GeneratorView& view) {
  // Each box is read only after the one before it has parsed.
  const Extended n = ParseBox(view, InputBox::M);
  const Extended S = ParseBox(view, InputBox::S);
  const Extended N = ParseBox(view, InputBox::N);
  const Extended B0 = ParseBox(view, InputBox::B0);
  const Extended f = ParseBox(view, InputBox::F);

  const Voltages v = CalculateVoltages(n, S, N, B0, f);
  if (!v.allPositive) {
    view.SetOutputText(OutputBox::Ed, "");
    view.SetOutputText(OutputBox::E0, "");
    view.SetOutputText(OutputBox::Ready, kNonPositiveText);
    return;
  }
  // Both texts are made before the first is written.
  const std::string ed = FormatSignificant(v.ed, 4);
  const std::string e0 = FormatSignificant(v.e0, 4);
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
