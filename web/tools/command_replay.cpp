// SPDX-License-Identifier: MIT
// Runs the Calculate command on texts read from a file and writes
// what it gives, one line per case, so that two builds of the core (the
// native program and the WebAssembly one under node) can be compared byte
// for byte, and timed.
//
//   korvalt_command_replay [--shown] CASES [REPEAT]
//
// A case is one line: the decimal separator, then the five parameter texts
// in the order of kParameters, separated by tabs. Its result line is
// "Ed<TAB>E0<TAB>status"; for an error, what the user gets for it
// (ClassifyEscapedError): "<error class><TAB><the error box's text>", or
// "Application Error<TAB><class>", or the class alone for an error that
// shows nothing. With --shown, the error box's text is written as the page's
// box shows it (ShownMessage, lines broken only where the message breaks
// them), what the page's tests compare the page with. With REPEAT,
// every case is run REPEAT times more and the mean time of one Calculate is
// written to standard error as "ns_per_calculate <number>".
#include <array>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/escaped_error.hpp"
#include "core/generator_commands.hpp"
#include "core/number_settings.hpp"
#include "core/shown_message.hpp"
#include "core/utf16.hpp"
#include "core/utf8.hpp"

namespace {

using korvalt::OutputBox;

struct Case {
  char separator = '.';
  std::array<std::string, korvalt::kParameterCount> texts;
};

class TextsView final : public korvalt::GeneratorView {
 public:
  explicit TextsView(const Case& c) : case_(c) {}
  std::string_view InputText(korvalt::Parameter p) const override {
    return case_.texts[korvalt::IndexOf(p)];
  }
  void SetOutputText(OutputBox box, std::string_view text) override {
    outputs_[static_cast<std::size_t>(box)] = text;
  }
  std::string Result() const {
    return outputs_[static_cast<std::size_t>(OutputBox::Ed)] + '\t' +
           outputs_[static_cast<std::size_t>(OutputBox::E0)] + '\t' +
           outputs_[static_cast<std::size_t>(OutputBox::Ready)];
  }

 private:
  const Case& case_;
  std::array<std::string, 3> outputs_{};
};

bool ReadCase(const std::string& line, Case& c) {
  std::vector<std::string> fields(1);
  for (const char ch : line) {
    if (ch == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += ch;
    }
  }
  if (fields.size() != 1 + korvalt::kParameterCount || fields[0].size() != 1) return false;
  c.separator = fields[0][0];
  for (std::size_t i = 0; i < korvalt::kParameterCount; ++i) c.texts[i] = fields[1 + i];
  return true;
}

bool writeShown = false;

// The UTF-8 form of a UTF-16 text made from UTF-8, which has no lone
// surrogate.
std::string Utf8Of(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += korvalt::Utf16CharLength(text, i)) {
    char32_t c = text[i];
    if (korvalt::Utf16CharLength(text, i) == 2)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    korvalt::AppendUtf8(out, c);
  }
  return out;
}

// An error box's text as the page's box shows it.
std::string ShownByPage(const korvalt::EscapedError& shown) {
  return Utf8Of(korvalt::ShownMessage(korvalt::Utf16FromUtf8(shown.text), shown.userUnits));
}

std::string Run(const Case& c) {
  korvalt::numberSettings.decimalSeparator = c.separator;
  TextsView view(c);
  try {
    korvalt::RunCalculate(view);
  } catch (...) {
    const korvalt::EscapedError shown = korvalt::ClassifyEscapedError(std::current_exception(), {});
    switch (shown.shown) {
      case korvalt::ErrorShown::kNothing: return shown.className;
      case korvalt::ErrorShown::kErrorBox:
        return shown.className + '\t' + (writeShown ? ShownByPage(shown) : shown.text);
      case korvalt::ErrorShown::kApplicationError: return shown.caption + '\t' + shown.className;
    }
  }
  return view.Result();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--shown") {
    writeShown = true;
    --argc;
    ++argv;
  }
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: korvalt_command_replay [--shown] CASES [REPEAT]\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "command_replay: cannot read " << argv[1] << '\n';
    return 2;
  }
  const long repeat = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
  std::vector<Case> cases;
  std::string line;
  while (std::getline(in, line)) {
    Case c;
    if (!ReadCase(line, c)) {
      std::cerr << "command_replay: a case needs a one-character separator and "
                << korvalt::kParameterCount << " texts: " << line << '\n';
      return 2;
    }
    cases.push_back(std::move(c));
  }
  for (const Case& c : cases) std::cout << Run(c) << '\n';
  if (repeat > 0 && !cases.empty()) {
    std::size_t sink = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long r = 0; r < repeat; ++r) {
      for (const Case& c : cases) sink += Run(c).size();
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    std::cerr << "ns_per_calculate " << took.count() / (static_cast<double>(repeat) * cases.size())
              << " (" << sink << " bytes)\n";
  }
  return std::cout.flush() ? 0 : 1;
}
