#pragma once
// What the Calculate and Clear commands need from a window: the text of each
// parameter box, and a way to set the texts of the three result boxes.
#include <string>

#include "core/generator_parameters.hpp"

namespace korvalt {

enum class OutputBox { Ed, E0, Ready };

// Texts as UTF-8.
class GeneratorView {
 public:
  virtual ~GeneratorView() = default;
  virtual std::string InputText(Parameter parameter) const = 0;
  virtual void SetOutputText(OutputBox box, const std::string& text) = 0;
};

}  // namespace korvalt
