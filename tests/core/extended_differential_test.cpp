// SPDX-License-Identifier: MIT
// The integer arithmetic of core/extended_arithmetic.hpp against the x87
// instruction it stands in for: the same result bits and the same exception
// flags, for random operands of every class and for every boundary built on
// purpose (the ends of the normal and denormal ranges, round-ups into the
// normal range and to infinity, ties at every denormal position, carries out
// of the significand).
//
// KORVALT_DIFFERENTIAL_CASES sets the random cases per operation (default
// one million; the test command's long runs take 10^8 through
// scripts/oracle.sh), KORVALT_DIFFERENTIAL_SEED the seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/extended_arithmetic.hpp"
#include "core/fpu.hpp"
#include "core/x87.hpp"
#include "tests/support/long_double.hpp"

namespace korvalt {
namespace {

using testing::FromLongDouble;
using testing::ToLongDouble;

// The x87's answer: the result's bits and the flags it raised, computed
// under every exception masked, 64-bit precision, rounding to nearest.
struct X87Result {
  Extended value;
  std::uint16_t flags;
};

// Each instruction runs between a flag clear and a status read, with the
// operands and the result passed through memory so that nothing moves
// across them.
template <class Operation>
std::uint16_t WithX87Flags(Operation operation) {
  LoadFpuControlWord(0x037F);
  ClearFpuExceptions();
  operation();
  const std::uint16_t flags = ReadFpuStatusWord() & kFpuAllMasks;
  ClearFpuExceptions();
  return flags;
}

X87Result X87Binary(const char* which, Extended a, Extended b) {
  long double x = ToLongDouble(a), y = ToLongDouble(b), r = 0;
  const std::string op = which;
  const std::uint16_t flags = WithX87Flags([&] {
    OrderX87(x, y);
    // st(0) = x, st(1) = y; the popping forms leave the result of
    // x op y in st(0). (GNU as swaps the names of fdivp and fdivrp for
    // the register forms, so its fdivp is the x / y wanted here.)
    if (op == "mul") asm("fmulp" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    if (op == "div") asm("fdivp" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    if (op == "add") asm("faddp" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    OrderX87(r);
  });
  return {FromLongDouble(r), flags};
}

X87Result X87RoundToWhole(Extended a) {
  long double x = ToLongDouble(a);
  const std::uint16_t flags = WithX87Flags([&] {
    OrderX87(x);
    asm("frndint" : "+t"(x));
    OrderX87(x);
  });
  return {FromLongDouble(x), flags};
}

struct X87Integer {
  std::int64_t value;
  std::uint16_t flags;
};

X87Integer X87ToInteger(Extended a) {
  long double x = ToLongDouble(a);
  std::int64_t r = 0;
  const std::uint16_t flags = WithX87Flags([&] {
    OrderX87(x);
    asm volatile("fistpll %0" : "=m"(r) : "t"(x) : "st");
    OrderX87(r);
  });
  return {r, flags};
}

struct X87Order {
  Order order;
  std::uint16_t flags;
};

X87Order X87Compare(Extended a, Extended b) {
  long double x = ToLongDouble(a), y = ToLongDouble(b);
  bool below = false, equal = false, unordered = false;
  const std::uint16_t flags = WithX87Flags([&] {
    OrderX87(x, y);
    asm volatile("fcomi %%st(1), %%st"
                 : "=@ccb"(below), "=@ccz"(equal), "=@ccp"(unordered)
                 : "t"(x), "u"(y));
  });
  const Order order = unordered ? Order::Unordered
                      : equal   ? Order::Equal
                      : below   ? Order::Less
                                : Order::Greater;
  return {order, flags};
}

// Operands of every class, weighted towards the ones with rules of their own.
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : rng_(seed) {}

  std::uint64_t Bits64() { return rng_(); }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // A significand with its integer bit set, often with long runs of ones or
  // zeros (carries, ties).
  std::uint64_t Significand() {
    switch (Between(0, 5)) {
      case 0: return ExtendedBits::kIntegerBit | (~std::uint64_t{0} << Between(0, 63));
      case 1: return ExtendedBits::kIntegerBit | (Bits64() >> Between(1, 63));
      case 2: return ExtendedBits::kIntegerBit | (Bits64() << Between(1, 63));
      default: return ExtendedBits::kIntegerBit | Bits64();
    }
  }

  Extended Operand() {
    const std::uint16_t sign = Between(0, 1) ? ExtendedBits::kSignBit : 0;
    const auto make = [sign](std::uint64_t s, int biased) {
      return Extended(s, static_cast<std::uint16_t>(sign | biased));
    };
    switch (Between(0, 19)) {
      case 0: return make(0, 0);
      case 1: return make(Bits64() >> Between(1, 63), 0);      // denormal
      case 2: return make(Significand(), 0);                   // pseudo-denormal
      case 3: return make(ExtendedBits::kIntegerBit, 0x7FFF);  // infinity
      case 4: return make(Significand() | ExtendedBits::kQuietBit, 0x7FFF);
      case 5: return make((Significand() & ~ExtendedBits::kQuietBit) | 1, 0x7FFF);  // signalling
      case 6: return make(Bits64() >> 1, Between(1, 0x7FFF));                       // unnormal
      case 7: return make(Significand(), Between(1, 80));                   // near the bottom
      case 8: return make(Significand(), Between(0x7FFE - 80, 0x7FFE));     // near the top
      case 9: return make(Significand(), Between(16383 - 70, 16383 + 70));  // ordinary sizes
      default: return make(Significand(), Between(1, 0x7FFE));
    }
  }

  // A normal operand whose exponent makes a product or quotient with `a`
  // land near an end of the range.
  Extended Partner(Extended a, bool forDivision) {
    const int ea = a.Bits().BiasedExponent() - 16383;
    const int target = Between(0, 1) ? Between(-16382 - 70, -16382 + 2) : Between(16380, 16385);
    const int eb = forDivision ? ea - target : target - ea;
    const int biased = eb + 16383;
    if (biased < 1 || biased > 0x7FFE) return Operand();
    const std::uint16_t sign = Between(0, 1) ? ExtendedBits::kSignBit : 0;
    const std::uint64_t s = Between(0, 2) == 0 ? ExtendedBits::kIntegerBit : Significand();
    return Extended(s, static_cast<std::uint16_t>(sign | biased));
  }

 private:
  std::mt19937_64 rng_;
};

std::uint64_t CasesPerOperation() {
  const char* env = std::getenv("KORVALT_DIFFERENTIAL_CASES");
  return env != nullptr ? std::strtoull(env, nullptr, 10) : 1000000;
}

std::uint64_t Seed() {
  const char* env = std::getenv("KORVALT_DIFFERENTIAL_SEED");
  return env != nullptr ? std::strtoull(env, nullptr, 10) : 20261225;
}

// Values at every edge, each also negated.
std::vector<Extended> EdgeValues() {
  const std::vector<Extended> positive = {
      Extended(0, 0),                             // +0
      Extended(1, 0),                             // the smallest denormal
      Extended(0x7FFFFFFFFFFFFFFFu, 0),           // the largest denormal
      Extended(0x4000000000000000u, 0),           // a half of the smallest normal
      Extended(0x8000000000000000u, 0),           // a pseudo-denormal
      Extended(0xFFFFFFFFFFFFFFFFu, 0),           // the largest pseudo-denormal
      Extended(0x8000000000000000u, 1),           // the smallest normal
      Extended(0xFFFFFFFFFFFFFFFFu, 1),           //
      Extended(0x8000000000000000u, 16383),       // 1
      Extended(0xFFFFFFFFFFFFFFFFu, 16382),       // just below 1
      Extended(0x8000000000000001u, 16383),       // just above 1
      Extended(0xC000000000000000u, 16382),       // 0.75
      Extended(0x8000000000000000u, 16382),       // 0.5
      Extended(0xC000000000000000u, 16383),       // 1.5
      Extended(0xA000000000000000u, 16384),       // 2.5
      Extended(0x8000000000000000u, 16383 + 62),  // 2^62
      Extended(0xFFFFFFFFFFFFFFFFu, 16383 + 62),  // 2^63 - 0.5
      Extended(0x8000000000000000u, 16383 + 63),  // 2^63
      Extended(0xFFFFFFFFFFFFFFFFu, 16383 + 63),  // 2^64 - 1
      Extended(0x8000000000000000u, 0x7FFE),      // the largest power of two
      Extended(0xFFFFFFFFFFFFFFFFu, 0x7FFE),      // the largest value
      Extended(0x8000000000000000u, 0x7FFF),      // infinity
      Extended(0xC000000000000000u, 0x7FFF),      // a quiet NaN
      Extended(0xC000000000000001u, 0x7FFF),      // another, larger
      Extended(0x8000000000000001u, 0x7FFF),      // a signalling NaN
      Extended(0xBFFFFFFFFFFFFFFFu, 0x7FFF),      // the largest signalling NaN
      Extended(0x0000000000000000u, 0x7FFF),      // pseudo-infinity (unsupported)
      Extended(0x4000000000000000u, 0x7FFF),      // pseudo-NaN (unsupported)
      Extended(0x7FFFFFFFFFFFFFFFu, 16383),       // an unnormal
      Extended(0x0000000000000001u, 1),           // the smallest unnormal
  };
  std::vector<Extended> all = positive;
  for (const Extended v : positive) all.push_back(Negate(v));
  return all;
}

// Pairs built so that the exact result needs a rounding at a chosen place
// near the range ends: a power of two times a significand of chosen low
// bits, for every denormal shift, and the largest significands around
// overflow.
std::vector<std::pair<Extended, Extended>> BoundaryPairs(bool forDivision) {
  std::vector<std::pair<Extended, Extended>> pairs;
  const std::uint64_t significands[] = {
      0x8000000000000000u, 0x8000000000000001u, 0xFFFFFFFFFFFFFFFFu, 0xFFFFFFFFFFFFFFFEu,
      0xC000000000000000u, 0xA000000000000000u, 0x8000000000000003u, 0xFFFFFFFF00000000u,
      0x8000000080000000u, 0x9000000000000001u,
  };
  for (const std::uint64_t s : significands) {
    for (int target = -16382 - 70; target <= -16382 + 2; ++target) {
      for (int ea : {-1, 0, 5000, -5000}) {
        const int eb = forDivision ? ea - target : target - ea;
        const Extended a(s, static_cast<std::uint16_t>(ea + 16383));
        const Extended b(0x8000000000000000u, static_cast<std::uint16_t>(eb + 16383));
        pairs.push_back({a, b});
      }
    }
    for (int target = 16380; target <= 16385; ++target) {
      for (int ea : {0, 10000}) {
        const int eb = forDivision ? ea - target : target - ea;
        if (eb + 16383 < 1 || eb + 16383 > 0x7FFE) continue;
        const Extended a(s, static_cast<std::uint16_t>(ea + 16383));
        for (const std::uint64_t t :
             {0x8000000000000000u, 0xFFFFFFFFFFFFFFFFu, 0x8000000000000001u}) {
          pairs.push_back({a, Extended(t, static_cast<std::uint16_t>(eb + 16383))});
        }
      }
    }
  }
  // Products of two significands that fall exactly on a tie, or one unit
  // beside it: (2^32 + 1)^2 and its neighbours.
  for (const std::uint64_t s : {0x8000000100000000u, 0x80000000FFFFFFFFu, 0xFFFFFFFFFFFFFFFFu}) {
    pairs.push_back({Extended(s, 16383), Extended(s, 16383)});
  }
  return pairs;
}

class Mismatches {
 public:
  explicit Mismatches(const char* op) : op_(op) {}
  ~Mismatches() { EXPECT_EQ(count_, 0u) << op_ << ": " << count_ << " mismatches"; }

  void Add(const std::string& what) {
    if (count_++ < 10) ADD_FAILURE() << op_ << ": " << what;
  }

 private:
  const char* op_;
  std::uint64_t count_ = 0;
};

std::string Hex(Extended v) { return v.Bits().Hex(); }

void CheckBinary(const char* op, Rounded (*ours)(Extended, Extended), Extended a, Extended b,
                 Mismatches& m) {
  const Rounded got = ours(a, b);
  const X87Result want = X87Binary(op, a, b);
  if (got.value != want.value || got.conditions != want.flags) {
    m.Add(Hex(a) + " " + op + " " + Hex(b) + ": x87 " + Hex(want.value) + " flags " +
          std::to_string(want.flags) + ", ours " + Hex(got.value) + " flags " +
          std::to_string(got.conditions));
  }
}

void CheckBinaryOperation(const char* op, Rounded (*ours)(Extended, Extended), bool sameSign) {
  Mismatches m(op);
  const auto fix = [sameSign](Extended a, Extended b) {
    // The add is defined for operands of one sign.
    if (sameSign && a.Bits().IsNegative() != b.Bits().IsNegative()) b = Negate(b);
    return std::pair{a, b};
  };
  const std::vector<Extended> edges = EdgeValues();
  for (const Extended a : edges) {
    for (const Extended b : edges) {
      const auto [x, y] = fix(a, b);
      CheckBinary(op, ours, x, y, m);
    }
  }
  for (const auto& [a, b] : BoundaryPairs(std::string(op) == "div")) {
    const auto [x, y] = fix(a, b);
    CheckBinary(op, ours, x, y, m);
    CheckBinary(op, ours, y, x, m);
  }
  OperandSource source(Seed());
  const std::uint64_t cases = CasesPerOperation();
  for (std::uint64_t i = 0; i < cases; ++i) {
    const Extended a = source.Operand();
    const Extended b = i % 4 == 0 ? source.Partner(a, std::string(op) == "div") : source.Operand();
    const auto [x, y] = fix(a, b);
    CheckBinary(op, ours, x, y, m);
  }
}

TEST(ExtendedDifferential, Multiply) { CheckBinaryOperation("mul", Multiply, false); }
TEST(ExtendedDifferential, Divide) { CheckBinaryOperation("div", Divide, false); }
TEST(ExtendedDifferential, AddSameSign) { CheckBinaryOperation("add", AddSameSign, true); }

template <class Check>
void ForUnaryOperands(Check check) {
  for (const Extended v : EdgeValues()) check(v);
  OperandSource source(Seed() + 1);
  const std::uint64_t cases = CasesPerOperation();
  for (std::uint64_t i = 0; i < cases; ++i) {
    Extended v = source.Operand();
    if (i % 2 == 0) {  // magnitudes around the integers' range and below 1
      const ExtendedBits b = v.Bits();
      v = Extended(b.significand | ExtendedBits::kIntegerBit,
                   static_cast<std::uint16_t>((b.signExponent & ExtendedBits::kSignBit) |
                                              source.Between(16383 - 3, 16383 + 66)));
    }
    check(v);
  }
}

TEST(ExtendedDifferential, RoundToWhole) {
  Mismatches m("frndint");
  ForUnaryOperands([&](Extended v) {
    const Rounded got = RoundToWhole(v);
    const X87Result want = X87RoundToWhole(v);
    if (got.value != want.value || got.conditions != want.flags) {
      m.Add(Hex(v) + ": x87 " + Hex(want.value) + " flags " + std::to_string(want.flags) +
            ", ours " + Hex(got.value) + " flags " + std::to_string(got.conditions));
    }
  });
}

TEST(ExtendedDifferential, ToInteger) {
  Mismatches m("fistp");
  ForUnaryOperands([&](Extended v) {
    const RoundedInteger got = ToInteger(v);
    const X87Integer want = X87ToInteger(v);
    if (got.value != want.value || got.conditions != want.flags) {
      m.Add(Hex(v) + ": x87 " + std::to_string(want.value) + " flags " +
            std::to_string(want.flags) + ", ours " + std::to_string(got.value) + " flags " +
            std::to_string(got.conditions));
    }
  });
}

TEST(ExtendedDifferential, Compare) {
  Mismatches m("fcomi");
  const auto check = [&](Extended a, Extended b) {
    const Comparison got = Compare(a, b);
    const X87Order want = X87Compare(a, b);
    if (got.order != want.order || got.conditions != want.flags) {
      m.Add(Hex(a) + " vs " + Hex(b) + ": x87 " + std::to_string(static_cast<int>(want.order)) +
            " flags " + std::to_string(want.flags) + ", ours " +
            std::to_string(static_cast<int>(got.order)) + " flags " +
            std::to_string(got.conditions));
    }
  };
  const std::vector<Extended> edges = EdgeValues();
  for (const Extended a : edges) {
    for (const Extended b : edges) check(a, b);
  }
  OperandSource source(Seed() + 2);
  const std::uint64_t cases = CasesPerOperation();
  for (std::uint64_t i = 0; i < cases; ++i) {
    const Extended a = source.Operand();
    // Often the same value, or a neighbour of it, to reach Equal.
    Extended b = source.Operand();
    if (i % 3 == 0) b = a;
    if (i % 3 == 1) b = Extended(a.Bits().significand ^ 1, a.Bits().signExponent);
    check(a, b);
  }
}

TEST(ExtendedDifferential, FromIntegerAndNegate) {
  Mismatches m("fild/fchs");
  OperandSource source(Seed() + 3);
  const std::uint64_t cases = CasesPerOperation();
  std::vector<std::int64_t> values = {0, 1, -1, INT64_MAX, INT64_MIN, INT64_MIN + 1, 10, -10};
  for (std::uint64_t i = 0; i < cases; ++i) {
    values.push_back(static_cast<std::int64_t>(source.Bits64() >> source.Between(0, 63)));
  }
  for (const std::int64_t n : values) {
    // Both signs; INT64_MIN has no positive partner.
    const std::int64_t other = n == INT64_MIN ? n : -n;
    for (const std::int64_t k : {n, other}) {
      volatile long double x = static_cast<long double>(k);  // fild
      if (FromInteger(k) != FromLongDouble(x)) m.Add("fild " + std::to_string(k));
      volatile long double y = -x;  // fchs
      if (Negate(FromInteger(k)) != FromLongDouble(y)) m.Add("fchs " + std::to_string(k));
    }
  }
}

}  // namespace
}  // namespace korvalt
