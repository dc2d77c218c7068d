#pragma once
// The main window as the commands see it (core/generator_view.hpp): only
// the texts of its edit boxes.
#include <string>
#include <string_view>

#include "core/generator_view.hpp"

class TfGen;

namespace korvalt::win32 {

class BoxesView final : public GeneratorView {
 public:
  explicit BoxesView(const TfGen& window) : window_(window) {}

  std::string_view InputText(Parameter parameter) const override;
  void SetOutputText(OutputBox box, std::string_view text) override;

 private:
  const TfGen& window_;
  mutable std::string text_;  // the last text handed over
};

}  // namespace korvalt::win32
