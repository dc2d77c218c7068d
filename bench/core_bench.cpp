// SPDX-License-Identifier: MIT
// Parsing and formatting side by side with the C library (strtold, snprintf
// on long double) and the C++ library's fast converters of doubles
// (std::from_chars, the fast_float algorithm, and std::to_chars with a
// precision, Ryu printf), and one whole Calculate. Korvalt's conversions give
// 80-bit results; the double peers give 53-bit ones, the fastest there are.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/decimal_format.hpp"
#include "core/decimal_parse.hpp"
#include "core/errors.hpp"
#include "core/fpu.hpp"
#include "core/generator_commands.hpp"
#include "tests/support/text_view.hpp"

namespace {

using korvalt::Extended;

// An input and the label it gets in the benchmark's name; the two differ where the text is too
// long to serve as a label.
struct NamedText {
  std::string name;
  std::string text;
};

std::vector<NamedText> ParseInputs() {
  std::vector<NamedText> inputs;
  for (const char* t : {"6", "0.0003", "500", "0.25", "1", "6.5", "1e-5"}) {
    inputs.push_back({t, t});
  }
  std::string digits300 = "1.";
  // The digits after the point run 3, 0, 7, 4, 1, 8, 5, 2, 9, 6 and repeat: i = 1 gives (7 + 3) %
  // 10 = 0. With the leading 1 there are 300 digits.
  for (int i = 0; i < 299; ++i) digits300 += static_cast<char>('0' + (i * 7 + 3) % 10);
  inputs.push_back({"300digits", digits300});
  // Far beyond the largest double, about 1.8e308, so a parser has to use the extended exponent
  // range.
  inputs.push_back({"1e4000", "1e4000"});
  return inputs;
}

// The text is taken by value because the list from ParseInputs is gone by the time the benchmarks
// run.
void ParseOurs(benchmark::State& state, std::string text) {
  for (auto _ : state) {
    // Letting the pointer escape in each iteration keeps the compiler from parsing once and
    // reusing the result.
    benchmark::DoNotOptimize(text.data());
    Extended v = korvalt::ParseDecimalText(text);
    benchmark::DoNotOptimize(v);
  }
}

// A text that is rejected, with the building of its message.
void ParseOursRejected(benchmark::State& state, std::string text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.data());
    // The throw, the catch and the release of the exception all fall inside the timed loop. Only
    // EConvertError is caught; another exception would leave the benchmark.
    try {
      benchmark::DoNotOptimize(korvalt::ParseDecimalText(text));
    } catch (const korvalt::EConvertError& e) {
      benchmark::DoNotOptimize(e.Message().data());
    }
  }
}

// strtold needs the terminating zero that c_str supplies. With a null end pointer, nothing checks
// that the whole text was used.
void ParseStrtold(benchmark::State& state, std::string text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.data());
    long double v = std::strtold(text.c_str(), nullptr);
    benchmark::DoNotOptimize(v);
  }
}

void ParseFromCharsDouble(benchmark::State& state, std::string text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(text.data());
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(v);
  }
}

// The five initial texts of the window, one after another, as Calculate
// parses them.
const std::array<std::string, korvalt::kParameterCount> kInitialTexts =
    korvalt::testing::TextView::InitialTexts();

// One iteration parses the whole set, so the reported time is for all the texts together and not
// for one.
void ParseOursInitialFive(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& t : kInitialTexts) {
      Extended v = korvalt::ParseDecimalText(t);
      benchmark::DoNotOptimize(v);
    }
  }
}

void ParseStrtoldInitialFive(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& t : kInitialTexts) {
      long double v = std::strtold(t.c_str(), nullptr);
      benchmark::DoNotOptimize(v);
    }
  }
}

// Each value as the text of its nearest extended value: ours parses it, the
// C library reads it as its own long double, the double peer as a double.
struct NamedValue {
  const char* name;
  const char* text;
};

const NamedValue kFormatInputs[] = {
    {"Ed_1.909", "1.90918830920367309920"},
    {"E0_2.7", "2.7"},
    {"0.5657", "0.565685424949238019520"},
    {"1e-5", "1e-5"},
    {"12345.6", "12345.6"},
    // Beyond the exact powers of ten: the scaling by the rounded powers of
    // the tables, near the largest exponents (a double has no such values).
    {"1e3998", "1e3998"},
    {"max", "1.1897314953572317e4932"},  // near the largest value
    // The smallest normal value, scaled by a factor beyond the range in two
    // steps, and a denormal, which is written as 0.
    {"min", "3.3621031431120935063e-4932"},
    {"denormal", "1e-4940"},
};

void FormatOurs(benchmark::State& state, Extended value) {
  for (auto _ : state) {
    // The compiler must assume that value may have changed here, so it formats anew in each
    // iteration.
    benchmark::DoNotOptimize(value);
    std::string s = korvalt::FormatSignificant(value, korvalt::kResultDigits);
    benchmark::DoNotOptimize(s.data());
  }
}

void FormatSnprintf(benchmark::State& state, long double value) {
  // Ample for four significant digits: even the largest input prints as 1.19e+4932, ten characters
  // and the terminating zero.
  char buf[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    int n = std::snprintf(buf, sizeof buf, "%.4Lg", value);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buf);
  }
}

void FormatToCharsDouble(benchmark::State& state, double value) {
  char buf[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 4);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(buf);
  }
}

// The view is built once, outside the loop, and reused with its recording off, so the time is that
// of RunCalculate alone.
void WholeCalculate(benchmark::State& state) {
  korvalt::testing::TextView view;
  view.record = false;
  for (auto _ : state) {
    korvalt::RunCalculate(view);
    benchmark::ClobberMemory();
  }
}

void RegisterAll() {
  for (const auto& in : ParseInputs()) {
    benchmark::RegisterBenchmark(("Parse/ParseDecimalText/" + in.name).c_str(), ParseOurs, in.text);
    benchmark::RegisterBenchmark(("Parse/strtold/" + in.name).c_str(), ParseStrtold, in.text);
    benchmark::RegisterBenchmark(("Parse/from_chars_double/" + in.name).c_str(),
                                 ParseFromCharsDouble, in.text);
  }
  benchmark::RegisterBenchmark("Parse/ParseDecimalText/initial5", ParseOursInitialFive);
  // Megabyte texts sure to be rejected: too many digits for the range, and
  // a combined exponent too low for any scaling factor.
  benchmark::RegisterBenchmark("Rejected/ParseDecimalText/1MB_of_digits", ParseOursRejected,
                               std::string(1000000, '7'));
  benchmark::RegisterBenchmark("Rejected/ParseDecimalText/1MB_of_fraction", ParseOursRejected,
                               "0." + std::string(1000000, '0') + "1");
  benchmark::RegisterBenchmark("Parse/strtold/initial5", ParseStrtoldInitialFive);
  for (const auto& in : kFormatInputs) {
    const std::string name = in.name;
    const Extended ours = korvalt::ParseDecimalText(in.text);
    const long double theirs = std::strtold(in.text, nullptr);
    const double theirsDouble = std::strtod(in.text, nullptr);
    benchmark::RegisterBenchmark(("Format/FormatSignificant/" + name).c_str(), FormatOurs, ours);
    benchmark::RegisterBenchmark(("Format/snprintf/" + name).c_str(), FormatSnprintf, theirs);
    if (theirsDouble != 0 && std::isfinite(theirsDouble)) {
      benchmark::RegisterBenchmark(("Format/to_chars_double/" + name).c_str(), FormatToCharsDouble,
                                   theirsDouble);
    }
  }
  benchmark::RegisterBenchmark("Calculate/RunCalculate/initial", WholeCalculate);
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own floating-point mode, for the C library's side.
  korvalt::ResetFpuMode();
  // Comes after ResetFpuMode because it already calls strtold for the format inputs, and those
  // values should be formed in the program's mode.
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  // Initialize takes the library's own options out of argv; whatever is left over is reported and
  // ends the run with exit code 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
