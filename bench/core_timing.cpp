// SPDX-License-Identifier: MIT
// The core's speed against the C library's, with nothing but the standard
// library: for processors and emulators where Google Benchmark is not
// installed (a cross build run under qemu-user). Each figure is the median
// of 15 rounds, the contenders interleaved round by round. The last line
// counts the heap allocations of one Calculate of the initial texts.
//   korvalt_core_timing [calls per round]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/decimal_format.hpp"
#include "core/decimal_parse.hpp"
#include "core/generator_commands.hpp"
#include "tests/support/text_view.hpp"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Every allocation of the program is counted.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

volatile unsigned sink;  // keeps the results alive

template <class Work>
double NanosecondsPerCall(Work work, int calls) {
  const auto start = Clock::now();
  for (int i = 0; i < calls; ++i) work();
  const std::chrono::duration<double, std::nano> took = Clock::now() - start;
  return took.count() / calls;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <class Ours, class Theirs>
void Compare(const char* name, Ours ours, Theirs theirs, int calls) {
  std::vector<double> a, b;
  for (int round = 0; round < 15; ++round) {
    a.push_back(NanosecondsPerCall(ours, calls));
    b.push_back(NanosecondsPerCall(theirs, calls));
  }
  const double x = Median(a), y = Median(b);
  std::printf("%-22s %10.1f %10.1f %8.2f\n", name, x, y, y / x);
}

}  // namespace

int main(int argc, char** argv) {
  const int calls = argc > 1 ? std::atoi(argv[1]) : 20000;
  std::printf("%-22s %10s %10s %8s\n", "case", "ours ns", "C lib ns", "ratio");
  for (const char* text : {"6", "0.0003", "500", "0.25", "1", "6.5", "1e-5"}) {
    const std::string t = text;
    Compare((std::string("parse ") + text).c_str(),
            [&] { sink = static_cast<unsigned>(korvalt::ParseDecimalText(t).Bits().significand); },
            [&] { sink = static_cast<unsigned>(std::strtold(t.c_str(), nullptr) > 0); }, calls);
  }
  for (const char* text : {"1.90918830920367309920", "2.7", "0.565685424949238019520", "1e-5"}) {
    const korvalt::Extended ours = korvalt::ParseDecimalText(text);
    const long double theirs = std::strtold(text, nullptr);
    char buf[64];
    Compare((std::string("format ") + std::string(text).substr(0, 6)).c_str(),
            [&] { sink = static_cast<unsigned>(korvalt::FormatSignificant(ours, 4).size()); },
            [&] { sink = static_cast<unsigned>(std::snprintf(buf, sizeof buf, "%.4Lg", theirs)); },
            calls);
  }
  korvalt::testing::TextView view;
  view.record = false;
  std::vector<double> calc;
  for (int round = 0; round < 15; ++round) {
    calc.push_back(NanosecondsPerCall([&] { korvalt::RunCalculate(view); }, calls));
  }
  std::printf("%-22s %10.1f\n", "whole Calculate", Median(calc));
  const long before = allocations.load();
  korvalt::RunCalculate(view);
  std::printf("%-22s %10ld\n", "allocations/Calculate", allocations.load() - before);
  return 0;
}
