// SPDX-License-Identifier: MIT
#pragma once
// The commands' view of a window reduced to texts: five parameter texts (the
// initial ones to begin with) and three result texts, with a record of what
// the commands read and wrote, in order. Shared by the command tests, the
// monkey test and the benchmarks.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/generator_parameters.hpp"
#include "core/generator_view.hpp"

namespace korvalt::testing {

class TextView : public GeneratorView {
 public:
  static constexpr std::size_t kOutputCount = 3;

  std::array<std::string, kParameterCount> inputs = InitialTexts();
  std::array<std::string, kOutputCount> outputs{};
  // Off for the benchmarks, which measure the commands and not the record.
  bool record = true;
  mutable std::vector<Parameter> reads;
  std::vector<OutputBox> writes;

  std::string_view InputText(Parameter p) const override {
    if (record) reads.push_back(p);
    return inputs[IndexOf(p)];
  }

  void SetOutputText(OutputBox box, std::string_view text) override {
    if (record) writes.push_back(box);
    outputs[static_cast<std::size_t>(box)] = text;
  }

  static std::array<std::string, kParameterCount> InitialTexts() {
    std::array<std::string, kParameterCount> texts;
    for (const ParameterRow& row : kParameters) texts[IndexOf(row.parameter)] = row.initialText;
    return texts;
  }
};

}  // namespace korvalt::testing
