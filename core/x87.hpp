// SPDX-License-Identifier: MIT
#pragma once
// Every x87 instruction the program issues by hand, one small function each.
// The program computes without the x87 (core/extended_arithmetic.hpp); it
// only puts the unit into its start-up state on x86 processors, and the
// tests hold the integer arithmetic to these instructions.
//
// The control-word and status-word instructions change or read state the
// compiler does not know about, so each asm is volatile (never dropped,
// never reordered against another volatile asm) and clobbers "memory"
// (never moved across a load or store). That is not yet enough: arithmetic
// that lives in registers may still be scheduled across them. Where an
// order matters, the values in question go through OrderX87, below.
#include <cstdint>

#if !(defined(__x86_64__) || defined(__i386__))
#error "core/x87.hpp is for x86 processors only"
#endif

namespace korvalt {

// fnstcw: the control word (precision, rounding, exception masks). The no-wait
// form: a pending unmasked exception must not trap here.
inline std::uint16_t ReadFpuControlWord() noexcept {
  std::uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw) : : "memory");
  return cw;
}

// fldcw: makes `cw` the mode of every later x87 operation.
inline void LoadFpuControlWord(std::uint16_t cw) noexcept {
  asm volatile("fldcw %0" : : "m"(cw) : "memory");
}

// fnstsw: the status word, whose low bits are the sticky exception flags. The
// read waits for every earlier x87 operation, so its flags are complete.
inline std::uint16_t ReadFpuStatusWord() noexcept {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=a"(sw) : : "memory");
  return sw;
}

// fnclex: clears the exception flags (and the summary and busy bits). Slow
// (several times a status read), so callers clear only flags they saw set.
inline void ClearFpuExceptions() noexcept { asm volatile("fnclex" : : : "memory"); }

// fninit: the power-on state: control word 0x037F, empty register stack,
// clear flags. Used once, at start-up.
inline void ResetFpu() noexcept { asm volatile("fninit" : : : "memory"); }

// frndint: x rounded to a whole number in the current rounding mode. The C++
// alternatives (nearbyintl, rintl) are library calls.
inline long double X87RoundToWhole(long double x) noexcept {
  asm("frndint" : "+t"(x));
  return x;
}

// fistp: a whole number in the signed 64-bit range stored as an integer,
// exactly, in any rounding mode. A C++ cast would switch the control word to
// truncation and back around the store.
inline std::int64_t X87WholeToInteger(long double x) noexcept {
  std::int64_t r;
  asm("fistpll %0" : "=m"(r) : "t"(x) : "st");
  return r;
}

// fsqrt: the square root rounded once under the current control word, with
// no library call and no errno.
inline long double X87SquareRoot(long double x) noexcept {
  asm("fsqrt" : "+t"(x));
  return x;
}

// fnstenv then fldenv: the whole x87 environment (control, status and tag
// words, last instruction and operand), read without changing it; fnstenv
// alone would also mask every exception. For tests of the start-up reset.
struct FpuEnvironment {
  std::uint16_t control, pad1, status, pad2, tags, pad3;
  std::uint32_t rest[4];
};
inline FpuEnvironment ReadFpuEnvironment() noexcept {
  FpuEnvironment env;
  asm volatile("fnstenv %0\n\tfldenv %0" : "=m"(env) : : "memory");
  return env;
}

// Leaves the unit dirty, as a faulty caller might: two values left on the
// register stack and an invalid operation (0/0) flagged. Needs a control word
// that masks invalid. For tests of the start-up reset.
inline void LeaveFpuDirty() noexcept {
  asm volatile("fldz\n\tfldz\n\tfdiv %%st(1), %%st\n\tfld1" : : : "memory");
}

// The one barrier. The x87 flags are sticky and shared: a status read sees
// every operation issued before it, and a control word applies to every
// operation issued after it. The compiler knows neither, and may move
// register arithmetic across the volatile asms above. Passing the values
// through memory here ("+m"), with a "memory" clobber, pins them: every
// operation that produced them has been issued before this point, and every
// operation that uses them is issued after it.
template <class T>
inline void OrderX87(T& value) noexcept {
  asm volatile("" : "+m"(value) : : "memory");
}

template <class T, class... More>
inline void OrderX87(T& value, More&... more) noexcept {
  OrderX87(value);
  OrderX87(more...);
}

}  // namespace korvalt
