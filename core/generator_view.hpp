// SPDX-License-Identifier: MIT
#pragma once
// What the Calculate and Clear commands need from a window: the text of each
// parameter box, and a way to set the texts of the three result boxes.
#include <string_view>

#include "core/generator_parameters.hpp"

namespace korvalt {

enum class OutputBox { Ed, E0, Ready };

// Texts as UTF-8. The text InputText hands over is the view's to keep: it
// stays valid until the next call into the view, so that a view whose boxes
// hold their texts as they are hands them over without a copy.
class GeneratorView {
 public:
  virtual ~GeneratorView() = default;
  virtual std::string_view InputText(Parameter parameter) const = 0;
  virtual void SetOutputText(OutputBox box, std::string_view text) = 0;
};

}  // namespace korvalt
