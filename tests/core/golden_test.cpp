// SPDX-License-Identifier: MIT
// Golden results: a fixed, seeded set of a million parse, format and
// Calculate cases, the same on every processor. Each case's result (the bits
// or the rejection of a parse, the text of a format, the three texts or the
// error of a Calculate) is written as one line; the lines are hashed in
// chunks of 10,000, and the hashes in tests/core/golden_hashes.hpp were made
// on x86-64 from the x87 reference (tests/support/x87_reference.hpp).
//
// Where an x87 runs the tests (KORVALT_X87_REFERENCE) every case is also compared, line for line,
// with the x87 reference. Elsewhere a wrong chunk is named; KORVALT_GOLDEN_DUMP=<file> writes that
// chunk's lines, to compare with the same dump made on x86-64. KORVALT_GOLDEN_PRINT=1 (x86 only)
// prints a new hash table from the reference.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/decimal_format.hpp"
#include "core/decimal_parse.hpp"
#include "core/errors.hpp"
#include "core/extended.hpp"
#include "core/generator_commands.hpp"
#include "core/number_settings.hpp"
#include "tests/core/golden_hashes.hpp"
#include "tests/support/text_view.hpp"

#ifdef KORVALT_X87_REFERENCE
#include "core/voltages.hpp"
#include "core/x87.hpp"
#include "tests/support/x87_reference.hpp"
#endif

namespace korvalt {
namespace {

// SplitMix64: a generator whose sequence is fixed by its definition, not by a
// library's distributions. Every draw is a statement of its own: the order
// in which a compiler evaluates the operands of one expression is its own.
class Sequence {
 public:
  explicit Sequence(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::uint64_t state_;
};

constexpr int kParseCases = 500000;
constexpr int kFormatCases = 300000;
constexpr int kCalculateCases = 200000;
constexpr int kChunk = 10000;
static_assert((kParseCases + kFormatCases + kCalculateCases) / kChunk ==
              static_cast<int>(kGoldenChunkCount));

std::string Digits(Sequence& r, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += static_cast<char>('0' + r.Below(10));
  return s;
}

// A text of every shape the parser meets: short decimals, long ones, the
// ends of the range, and near misses of the accepted form.
std::string RandomText(Sequence& r, char separator) {
  std::string t;
  switch (r.Below(8)) {
    case 0: {  // junk from the characters of the form
      static const char kAlphabet[] = "0123456789.,eE+- x";
      const int n = r.Below(12);
      for (int i = 0; i < n; ++i) t += kAlphabet[r.Below(sizeof kAlphabet - 1)];
      return t;
    }
    case 1: {  // near the ends of the range
      t = Digits(r, 1 + r.Below(3));
      t += separator;
      t += Digits(r, r.Below(20));
      t += r.Chance(50) ? "e-" : "e";
      t += std::to_string(4900 + r.Below(70));
      return t;
    }
    case 2: {  // many digits and any exponent
      t = Digits(r, 1 + r.Below(40));
      t += separator;
      t += Digits(r, r.Below(40));
      t += 'E';
      t += std::to_string(r.Below(10001) - 5000);
      return t;
    }
    default: {  // the common texts
      if (r.Chance(10)) t += r.Chance(50) ? "-" : "+";
      if (r.Chance(5)) t += ' ';
      t += Digits(r, r.Below(8));
      if (r.Chance(60)) t += separator + Digits(r, r.Below(10));
      if (r.Chance(30)) {
        t += r.Chance(50) ? "e" : "E";
        if (r.Chance(50)) t += r.Chance(50) ? "-" : "+";
        t += std::to_string(r.Below(40));
      }
      return t;
    }
  }
}

Extended RandomValue(Sequence& r) {
  const std::uint16_t sign = r.Chance(50) ? 0x8000 : 0;
  std::uint64_t significand = r.Next() | ExtendedBits::kIntegerBit;
  int biased;
  switch (r.Below(4)) {
    case 0: biased = 1 + r.Below(0x7FFE); break;
    case 1: biased = 16383 - 40 + r.Below(80); break;  // ordinary magnitudes
    case 2: biased = r.Chance(50) ? 1 + r.Below(20) : 0x7FFE - r.Below(20); break;
    default:
      biased = 16383 - 70 + r.Below(140);
      significand &= ~std::uint64_t{0} << r.Below(64);  // short decimals, ties
      break;
  }
  if (r.Chance(2)) return Extended(significand >> (1 + r.Below(63)), sign);  // denormal
  return Extended(significand, static_cast<std::uint16_t>(sign | biased));
}

// One case's result as a line.
using Line = std::string;

struct Results {
  Line ours;
#ifdef KORVALT_X87_REFERENCE
  Line reference;
#endif
};

Line ParseLine(const std::string& text) {
  try {
    return ParseDecimalText(text).Bits().Hex();
  } catch (const EConvertError&) {
    return "rejected";
  }
}

Line CalculateLine(const std::array<std::string, kParameterCount>& inputs) {
  testing::TextView view;
  view.inputs = inputs;
  view.record = false;
  try {
    RunCalculate(view);
    return view.outputs[0] + "|" + view.outputs[1] + "|" + view.outputs[2];
  } catch (const Exception& e) {
    return std::string(e.ClassName()) + ": " + e.Message();
  }
}

#ifdef KORVALT_X87_REFERENCE
struct ReferenceValue {
  bool accepted;
  long double value;
};

ReferenceValue ReferenceParse(const std::string& text) {
  const testing::Shape s = testing::ReadShape(text, numberSettings.decimalSeparator);
  if (!s.inForm || s.exponentTooBig) return {false, 0};
  const testing::Reference r = testing::ReferenceConvert(s);
  return {r.accepted, r.value};
}

Line ReferenceParseLine(const std::string& text) {
  const ReferenceValue v = ReferenceParse(text);
  return v.accepted ? testing::FromLongDouble(v.value).Bits().Hex() : "rejected";
}

std::string ReferenceFormat(long double v, int precision) {
  return LayoutDecimalForm(testing::ReferenceDecimalForm(v, precision), precision,
                           numberSettings.decimalSeparator);
}

Line ReferenceCalculateLine(const std::array<std::string, kParameterCount>& inputs) {
  std::array<long double, kParameterCount> v{};
  for (std::size_t i = 0; i < kParameterCount; ++i) {
    const ReferenceValue p = ReferenceParse(TrimBlanks(inputs[i]));
    if (!p.accepted) {
      try {
        (void)ParseDecimalText(TrimmedBlanks(inputs[i]));  // the message text
      } catch (const EConvertError& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
      }
      return "the reference rejects what the core accepts";
    }
    v[i] = p.value;
  }
  for (const long double x : v) {
    if (!(x > 0)) return std::string("|") + "|" + kNonPositiveText;
  }
  LoadFpuControlWord(0x037F);
  ClearFpuExceptions();
  const auto at = [&v](Parameter p) { return v[IndexOf(p)]; };
  const long double sqrt2 = testing::ToLongDouble(kSqrt2);
  volatile long double ed = sqrt2;
  for (const Parameter p :
       {Parameter::RotationFrequency, Parameter::PoleCount, Parameter::PoleCount,
        Parameter::TurnsPerCoil, Parameter::PeakInduction, Parameter::PoleArea}) {
    ed = ed * at(p);
  }
  volatile long double e0 = sqrt2 * ed;
  const bool overflow = (ReadFpuStatusWord() & kFpuFlagOverflow) != 0;
  ClearFpuExceptions();
  if (overflow) return "EOverflow: Floating point overflow";
  return ReferenceFormat(ed, kResultDigits) + "|" + ReferenceFormat(e0, kResultDigits) + "|" +
         kReadyText;
}
#endif

// Every case in order, each handed to `visit` with its results.
template <class Visit>
void ForEachCase(Visit visit) {
  Sequence r(20261225);
  for (int i = 0; i < kParseCases; ++i) {
    numberSettings.decimalSeparator = r.Chance(20) ? ',' : '.';
    const std::string text = RandomText(r, numberSettings.decimalSeparator);
    Results res;
    res.ours = ParseLine(text);
#ifdef KORVALT_X87_REFERENCE
    res.reference = ReferenceParseLine(text);
#endif
    visit("parse " + text, res);
  }
  for (int i = 0; i < kFormatCases; ++i) {
    numberSettings.decimalSeparator = r.Chance(20) ? ',' : '.';
    const Extended v = RandomValue(r);
    const int precision = r.Below(22) - 1;
    Results res;
    res.ours = FormatSignificant(v, precision);
#ifdef KORVALT_X87_REFERENCE
    res.reference = ReferenceFormat(testing::ToLongDouble(v), precision);
#endif
    visit("format " + v.Bits().Hex() + " P=" + std::to_string(precision), res);
  }
  for (int i = 0; i < kCalculateCases; ++i) {
    numberSettings.decimalSeparator = r.Chance(10) ? ',' : '.';
    std::array<std::string, kParameterCount> inputs;
    std::string name = "calculate";
    for (std::string& t : inputs) {
      if (r.Chance(50)) {
        t = RandomText(r, numberSettings.decimalSeparator);
      } else {  // a factor of a product near the range's ends
        t = Digits(r, 1 + r.Below(3));
        t += numberSettings.decimalSeparator;
        t += Digits(r, r.Below(6));
        t += r.Chance(30) ? "e-" : "e";
        t += std::to_string(r.Below(1700));
      }
      if (r.Chance(5)) t = " " + t + " ";
      name += " [" + t + "]";
    }
    Results res;
    res.ours = CalculateLine(inputs);
#ifdef KORVALT_X87_REFERENCE
    res.reference = ReferenceCalculateLine(inputs);
#endif
    visit(name, res);
  }
  numberSettings.decimalSeparator = '.';
}

// FNV-1a over the lines of a chunk, each with its line break.
class ChunkHash {
 public:
  void Add(const Line& line) {
    for (const char c : line) Mix(static_cast<unsigned char>(c));
    Mix('\n');
  }
  std::uint64_t Value() const { return h_; }

 private:
  void Mix(unsigned char c) { h_ = (h_ ^ c) * 0x100000001B3u; }
  std::uint64_t h_ = 0xCBF29CE484222325u;
};

TEST(Golden, AMillionCasesGiveTheStoredResults) {
  std::vector<std::uint64_t> ours, reference;
  ChunkHash ourChunk, referenceChunk;
  int inChunk = 0;
  int referenceMismatches = 0;
  const char* dump = std::getenv("KORVALT_GOLDEN_DUMP");
  std::vector<Line> lines;  // of the current chunk, for the dump
  int firstWrongChunk = -1;
  ForEachCase([&](const std::string& name, const Results& res) {
    ourChunk.Add(res.ours);
    if (dump != nullptr) lines.push_back(name + " -> " + res.ours);
#ifdef KORVALT_X87_REFERENCE
    referenceChunk.Add(res.reference);
    if (res.ours != res.reference && referenceMismatches++ < 10) {
      ADD_FAILURE() << name << ": ours " << res.ours << ", x87 " << res.reference;
    }
#endif
    if (++inChunk == kChunk) {
      const auto index = static_cast<int>(ours.size());
      ours.push_back(ourChunk.Value());
      reference.push_back(referenceChunk.Value());
      if (firstWrongChunk < 0 && ours.back() != kGoldenChunkHashes[index]) {
        firstWrongChunk = index;
        if (dump != nullptr) {
          if (std::FILE* f = std::fopen(dump, "w")) {
            for (const Line& l : lines) std::fprintf(f, "%s\n", l.c_str());
            std::fclose(f);
          }
        }
      }
      lines.clear();
      ourChunk = ChunkHash();
      referenceChunk = ChunkHash();
      inChunk = 0;
    }
  });
  EXPECT_EQ(referenceMismatches, 0) << "cases where the core and the x87 reference differ";
  EXPECT_EQ(firstWrongChunk, -1) << "first chunk whose results differ from the stored ones (cases "
                                 << firstWrongChunk * kChunk << " on)";
#ifdef KORVALT_X87_REFERENCE
  if (std::getenv("KORVALT_GOLDEN_PRINT") != nullptr) {
    std::printf("inline constexpr std::uint64_t kGoldenChunkHashes[] = {\n");
    for (const std::uint64_t h : reference)
      std::printf("    0x%016llxu,\n", static_cast<unsigned long long>(h));
    std::printf("};\n");
  }
#endif
}

}  // namespace
}  // namespace korvalt
