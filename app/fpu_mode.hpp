#pragma once
// The floating-point mode of the whole program.

namespace korvalt {

// Resets the x87 unit as fninit does (empty register stack, clear flags) and
// loads kProgramFpuControlWord: 64-bit significand, round to nearest, every
// exception masked.
//
// No processor fault is ever turned into a trap. Invalid operation, division
// by zero and overflow are found by reading the status word where the
// program's arithmetic ends (RaisePendingFpuFault in CalculateVoltages),
// which raises EInvalidOp, EZeroDivide or EOverflow from ordinary code. A
// SIGFPE handler would have to throw out of a signal frame, which is not
// sound. The SSE control register (MXCSR) that Qt's double arithmetic uses is
// left as the system set it.
void ResetFpuMode() noexcept;

}  // namespace korvalt
