// SPDX-License-Identifier: MIT
#pragma once
// How many random cases an oracle test runs and from which seed, read from
// the environment so that CI, the sanitizer build and scripts/oracle.sh can
// each choose: KORVALT_ORACLE_CASES (default one million) and
// KORVALT_ORACLE_SEED (default a fixed number, so a plain run repeats).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/extended_bits.hpp"
#include "tests/support/long_double.hpp"

namespace korvalt::oracle {

inline std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtoull(text, nullptr, 10);
}

struct OracleRun {
  std::uint64_t cases = EnvNumber("KORVALT_ORACLE_CASES", 1000000);
  std::uint64_t seed = EnvNumber("KORVALT_ORACLE_SEED", 20261222);
};

// A small, fully specified generator: the same seed gives the same cases with
// any standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  std::uint64_t Bits() { return engine_(); }
  // Uniform in [lo, hi].
  long Between(long lo, long hi) {
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<long>(engine_() % span);
  }
  bool Chance(int percent) { return Between(1, 100) <= percent; }

 private:
  std::mt19937_64 engine_;
};

// The ten bytes of an extended value, sign and exponent first, for failure
// reports.
// A value from its two fields.
inline long double FromParts(std::uint64_t significand, std::uint16_t signExponent) {
  return testing::ToLongDouble(Extended(significand, signExponent));
}

inline std::string HexBits(long double v) { return testing::FromLongDouble(v).Bits().Hex(); }

// Keeps the first few failures for the report and counts all of them.
class FailureLog {
 public:
  void Add(std::string line) {
    ++count_;
    if (kept_.size() < 20) kept_.push_back(std::move(line));
  }
  std::uint64_t Count() const { return count_; }
  std::string Text() const {
    std::string all;
    for (const auto& line : kept_) all += line + "\n";
    return all;
  }

 private:
  std::uint64_t count_ = 0;
  std::vector<std::string> kept_;
};

}  // namespace korvalt::oracle
