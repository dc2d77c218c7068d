// SPDX-License-Identifier: MIT
// The Calculate and Clear commands and the voltage arithmetic, run on a fake
// view that records what the commands read and write.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/errors.hpp"
#include "core/fpu.hpp"
#include "core/x87.hpp"
#include "core/generator_commands.hpp"
#include "core/number_settings.hpp"
#include "core/voltages.hpp"
#include "tests/core/extended_bits.hpp"
#include "tests/core/program_mode_fixture.hpp"
#include "tests/support/caller_modes.hpp"
#include "tests/support/text_view.hpp"

namespace korvalt {
namespace {

using testing::FromLongDouble;
using testing::ToLongDouble;

// Five parameters written as the x87's long double.
ParameterValues Values(std::array<long double, kParameterCount> v) {
  ParameterValues out;
  for (std::size_t i = 0; i < kParameterCount; ++i) out[i] = FromLongDouble(v[i]);
  return out;
}

// The result boxes start with texts that neither command writes.
struct FakeView : testing::TextView {
  FakeView() { outputs = {"old Ed", "old E0", "old status"}; }
};

class CommandsTest : public testing::ProgramModeTest {
 protected:
  FakeView view;
};

TEST_F(CommandsTest, InitialTextsGiveTheDesignResults) {
  RunCalculate(view);
  EXPECT_EQ(view.outputs[0], "1.909");
  EXPECT_EQ(view.outputs[1], "2.7");
  EXPECT_EQ(view.outputs[2], kReadyText);
  EXPECT_EQ(view.writes, (std::vector{OutputBox::Ed, OutputBox::E0, OutputBox::Ready}));
  EXPECT_EQ(view.reads,
            (std::vector{Parameter::PoleCount, Parameter::PoleArea, Parameter::TurnsPerCoil,
                         Parameter::PeakInduction, Parameter::RotationFrequency}));
}

struct CalcCase {
  std::array<const char*, 5> inputs;
  const char* ed;
  const char* e0;
  const char* status;
};

TEST_F(CommandsTest, ResultTexts) {
  const CalcCase cases[] = {
      {{"2", "0.001", "100", "0.5", "2"}, "0.5657", "0.8", kReadyText},
      {{" 6 ", "0.0003", "500", "0.25", "1"}, "1.909", "2.7", kReadyText},
      {{"6.5", "0.0003", "500", "0.25", "1"}, "2.241", "3.169", kReadyText},
      // Products below the extended range are silent zeros.
      {{"6", "1E-3000", "500", "1E-3000", "1"}, "0", "0", kReadyText},
      // A parse that underflows is zero, and zero is not positive.
      {{"6", "1e-4999", "500", "0.25", "1"}, "", "", kNonPositiveText},
  };
  for (const auto& c : cases) {
    FakeView v;
    for (int i = 0; i < 5; ++i) v.inputs[i] = c.inputs[i];
    RunCalculate(v);
    EXPECT_EQ(v.outputs[0], c.ed) << c.inputs[0] << " " << c.inputs[1];
    EXPECT_EQ(v.outputs[1], c.e0) << c.inputs[0] << " " << c.inputs[1];
    EXPECT_EQ(v.outputs[2], c.status) << c.inputs[0] << " " << c.inputs[1];
  }
}

TEST_F(CommandsTest, AnyNonPositiveParameterEmptiesTheResults) {
  for (int box = 0; box < 5; ++box) {
    for (const char* bad : {"0", "-1", "-0"}) {
      FakeView v;
      v.inputs[box] = bad;
      RunCalculate(v);
      EXPECT_EQ(v.outputs[0], "") << box << bad;
      EXPECT_EQ(v.outputs[1], "") << box << bad;
      EXPECT_EQ(v.outputs[2], kNonPositiveText) << box << bad;
      EXPECT_EQ(v.reads.size(), 5u) << "all five are parsed before testing";
    }
  }
}

TEST_F(CommandsTest, BadTextWritesNothingAndStopsReading) {
  for (int box = 0; box < 5; ++box) {
    FakeView v;
    v.inputs[box] = "abc";
    try {
      RunCalculate(v);
      ADD_FAILURE() << "no error for box " << box;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
    }
    EXPECT_TRUE(v.writes.empty()) << box;
    EXPECT_EQ(v.reads.size(), static_cast<std::size_t>(box + 1));
    EXPECT_EQ(v.outputs[2], "old status");
  }
}

TEST_F(CommandsTest, EmptyBoxReportsTheEmptyText) {
  view.inputs[0] = "  ";
  try {
    RunCalculate(view);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'' is not a valid floating point value");
  }
}

TEST_F(CommandsTest, OverflowRaisesBeforeAnyWrite) {
  for (auto& t : view.inputs) t = "1E1000";
  try {
    RunCalculate(view);
    FAIL() << "no overflow";
  } catch (const EOverflow& e) {
    EXPECT_EQ(e.Message(), "Floating point overflow");
    EXPECT_STREQ(e.ClassName(), "EOverflow");
  }
  EXPECT_TRUE(view.writes.empty());
  EXPECT_EQ(view.outputs, (std::array<std::string, 3>{"old Ed", "old E0", "old status"}));
  // No x87 flag was raised, and the next ordinary calculation works.
  EXPECT_EQ(ReadFpuStatusWord() & kFpuAllFlags, 0);
  for (int i = 0; i < 5; ++i) view.inputs[i] = FakeView().inputs[i];
  RunCalculate(view);
  EXPECT_EQ(view.outputs[0], "1.909");
}

TEST_F(CommandsTest, CommaSeparatorRejectsTheInitialAreaThenAcceptsCommas) {
  numberSettings.decimalSeparator = ',';
  try {
    RunCalculate(view);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'0.0003' is not a valid floating point value");
  }
  EXPECT_EQ(view.reads.size(), 2u);
  EXPECT_TRUE(view.writes.empty());
  view.inputs[1] = "0,0003";
  view.inputs[3] = "0,25";
  RunCalculate(view);
  EXPECT_EQ(view.outputs[0], "1,909");
  EXPECT_EQ(view.outputs[1], "2,7");
}

TEST_F(CommandsTest, ClearResetsOnlyTheOutputsInOrder) {
  view.outputs[2] = kNonPositiveText;
  RunClear(view);
  EXPECT_EQ(view.writes, (std::vector{OutputBox::Ready, OutputBox::Ed, OutputBox::E0}));
  EXPECT_EQ(view.outputs, (std::array<std::string, 3>{"", "", kReadyText}));
  EXPECT_TRUE(view.reads.empty());
}

TEST(CalculateVoltages, ProductsInExtendedPrecision) {
  LoadFpuControlWord(kProgramFpuControlWord);
  const Voltages v = CalculateVoltages(Values({6, 0.0003L, 500, 0.25L, 1}));
  ASSERT_TRUE(v.allPositive);
  const long double sqrt2 = std::sqrt(2.0L);
  volatile long double expected = sqrt2;
  for (long double x : {1.0L, 6.0L, 6.0L, 500.0L, 0.25L, 0.0003L}) expected = expected * x;
  EXPECT_EQ(ToLongDouble(v.ed), expected);
  volatile long double e0 = sqrt2 * expected;
  EXPECT_EQ(ToLongDouble(v.e0), e0);
  EXPECT_NEAR(static_cast<double>(ToLongDouble(v.e0)), 2.7, 1e-15);
}

TEST(CalculateVoltages, UnderflowIsSilentAndOverflowIsAnError) {
  LoadFpuControlWord(kProgramFpuControlWord);
  ClearFpuExceptions();  // whatever an earlier test in this process left
  const long double tiny = 1e-3000L;
  const Voltages v = CalculateVoltages(Values({6, tiny, 500, tiny, 1}));
  EXPECT_TRUE(v.allPositive);
  EXPECT_EQ(ToLongDouble(v.ed), 0.0L);
  EXPECT_THROW(CalculateVoltages(Values({1e1000L, 1e1000L, 1e1000L, 1e1000L, 1e1000L})), EOverflow);
  // The products raise no x87 flag of their own, the overflow included.
  EXPECT_TRUE(SameFpuControlWord(ReadFpuControlWord(), kProgramFpuControlWord));
  EXPECT_EQ(ReadFpuStatusWord() & kFpuAllFlags, 0);
}

// No code of the core reads or sets the processor's floating-point mode or
// flags: every number is computed in integer code. So the one way for a
// caller's mode to matter is a step that comes to use the processor's own
// floating point (a long double operation, a library call); this test of
// the whole command is kept to catch that. A caller with a 53- or 24-bit
// precision or another rounding would get other products, and one that
// unmasks overflow a trap instead of EOverflow; its word and flags must be as
// they were.
TEST(CalculateVoltages, CommandResultsDoNotDependOnTheCallersMode) {
  for (const testing::CallerMode& mode : testing::kCallerModes) {
    numberSettings.decimalSeparator = '.';
    FakeView v;
    // Inexact factors: products rounded to 24 or 53 bits would differ.
    v.inputs = {"6.5", "0.00031", "499.9", "0.2501", "1.1"};
    std::uint16_t entered = testing::EnterCallerMode(mode);
    RunCalculate(v);
    testing::LeftMode left = testing::LeaveCallerMode();
    EXPECT_EQ(v.outputs[0], "2.547") << std::hex << mode.controlWord;
    EXPECT_EQ(v.outputs[1], "3.603") << std::hex << mode.controlWord;
    EXPECT_TRUE(SameFpuControlWord(left.controlWord, mode.controlWord))
        << std::hex << mode.controlWord;
    EXPECT_EQ(left.flags, entered) << std::hex << mode.controlWord;

    FakeView overflowing;
    overflowing.inputs = {"1e1000", "1e1000", "1e1000", "1e1000", "1e1000"};
    entered = testing::EnterCallerMode(mode);
    bool overflow = false;
    try {
      RunCalculate(overflowing);
    } catch (const EOverflow&) {
      overflow = true;
    }
    left = testing::LeaveCallerMode();
    EXPECT_TRUE(overflow) << std::hex << mode.controlWord;
    EXPECT_TRUE(SameFpuControlWord(left.controlWord, mode.controlWord))
        << std::hex << mode.controlWord << " left " << left.controlWord;
    EXPECT_EQ(left.flags, entered) << std::hex << mode.controlWord;
  }
  LoadFpuControlWord(kProgramFpuControlWord);
}

// Ed and E0 as the x87 forms them: each product rounded to 64 bits in turn.
Voltages X87Products(const ParameterValues& v) {
  Voltages r;
  volatile long double ed = std::sqrt(2.0L);
  for (const Parameter p :
       {Parameter::RotationFrequency, Parameter::PoleCount, Parameter::PoleCount,
        Parameter::TurnsPerCoil, Parameter::PeakInduction, Parameter::PoleArea}) {
    ed = ed * ToLongDouble(v[IndexOf(p)]);
  }
  volatile long double e0 = std::sqrt(2.0L) * ed;
  r.ed = FromLongDouble(ed);
  r.e0 = FromLongDouble(e0);
  return r;
}

// Random parameters of every magnitude, many of them with products near the
// ends of the extended range, where the results become denormal, zero or
// overflow: the bits are those of the x87's own products, and an overflow is
// an error exactly where the x87 overflows.
TEST(CalculateVoltages, ProductsAreTheX87sOverTheWholeRange) {
  std::mt19937_64 rng(20261222);
  std::uniform_int_distribution<int> exponent(-2600, 2600);
  for (int i = 0; i < 100000; ++i) {
    ParameterValues v;
    for (Extended& x : v) {
      const int e = i % 3 == 0 ? exponent(rng) : exponent(rng) / 100;
      x = FromLongDouble(std::ldexp(static_cast<long double>(rng() | (1ULL << 63)) * 0x1p-63L, e));
    }
    LoadFpuControlWord(kProgramFpuControlWord);
    ClearFpuExceptions();
    const Voltages want = X87Products(v);
    const bool overflow = (ReadFpuStatusWord() & kFpuFlagOverflow) != 0;
    ClearFpuExceptions();
    try {
      const Voltages got = CalculateVoltages(v);
      ASSERT_FALSE(overflow) << testing::Describe(want.ed);
      ASSERT_TRUE(testing::SameBits(got.ed, want.ed))
          << testing::Describe(got.ed) << " vs " << testing::Describe(want.ed);
      ASSERT_TRUE(testing::SameBits(got.e0, want.e0))
          << testing::Describe(got.e0) << " vs " << testing::Describe(want.e0);
    } catch (const EOverflow&) {
      ASSERT_TRUE(overflow) << testing::Describe(want.ed);
    }
  }
}

// The products start from a constant square root of 2; it must be the very
// value the x87 computes for 2.0 at 64-bit precision.
TEST(CalculateVoltages, SquareRootOfTwoIsTheX87s) {
  LoadFpuControlWord(kProgramFpuControlWord);
  volatile long double two = 2.0L;
  const long double root = X87SquareRoot(two);
  EXPECT_TRUE(testing::SameBits(kSqrt2, root)) << testing::Describe(root);
  ClearFpuExceptions();
}

}  // namespace
}  // namespace korvalt
