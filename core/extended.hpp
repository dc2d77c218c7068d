#pragma once
// Every number in Korvalt is the x87 80-bit extended value: sign, 15-bit
// exponent, 64-bit significand. long double is that type on x86 Linux; the
// build refuses any other target, and this header says so once more.
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended type");
#ifdef __FAST_MATH__
#error "-ffast-math and -Ofast reorder the floating-point products: build without them"
#endif

namespace korvalt {
using Extended = long double;
}  // namespace korvalt
