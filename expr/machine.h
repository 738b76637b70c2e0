// The expression machine: the one value stack that every run of compiled
// code uses, the result convention callers read, and ExecuteCode.
//
// A run starts on an empty stack with the stop marker pushed as the return
// position of the outermost code, and ends when a TExpReturn pops it. Code
// is checked once before its first run (expr/compile.h), so the run itself
// makes no checks except where data decides: array indices (expr/variables.h),
// integer division and float-to-integer conversion. Main thread only; a run
// never starts another.
#pragma once

#include <cstdint>

#include "core/component.h"

namespace vanu {

struct TCompiledCode;

// One stack cell: a 32-bit float or integer, or an address. Cells are as wide
// as an address (8 bytes; 4 in the browser's 32-bit WebAssembly); a 32-bit
// value lives in the low half (the high half is then meaningless) and keeps
// its exact 32-bit behaviour.
union TCell {
  float F;
  int32_t I;
  uint32_t U;
  void* P;
};
static_assert(sizeof(TCell) == sizeof(void*));

inline constexpr int32_t ValueStackSize = 4096;

// The return position ExecuteCode pushes first; no code position equals it.
inline constexpr uint32_t StopMarker = 0xFFFFFFFFu;

struct TExpressionMachine {
  // Cells above the top keep what earlier runs left there: a new frame's
  // locals start with those values.
  TCell ValueStack[ValueStackSize] = {};
  int32_t StackTop = 0;  // cells the last run abandoned (0 after a result)
  // The value of the most recent run that ended with exactly one cell on the
  // stack; 0.0 at start-up, never reset between runs. Read it as a float.
  TCell ExpressionResult = {};
  // Writes to array cells outside the block land here; nothing reads it.
  uint32_t DiscardedCell = 0;
};
extern TExpressionMachine ExpressionMachine;

// Back to the start-up state (tests).
void ResetExpressionMachine();

// Runs the list from its first instruction until its return. An empty list
// does nothing. Code that fails the load-time check ends the game with a
// FatalError naming the fault before any of it runs.
void ExecuteCode(TJComponentList* code);

// Runs code compiled by CompiledCode (expr/compile.h): ExecuteCode of a
// non-empty list is ExecuteCompiledCode(CompiledCode(list)). A caller that
// runs one list many times in a row may look its compiled form up once.
void ExecuteCompiledCode(const TCompiledCode& code);

// Float sums and products with two NaN operands give the left one (its
// payload and sign), as the processor's instructions do with the left
// operand first. A compiler may swap the operands of + and * (the values
// are the same, the NaN kept is not), so on x86 the order is written out.
inline float AddLeftFirst(float a, float b) {
#if defined(__GNUC__) && defined(__SSE_MATH__)
  asm("addss %1, %0" : "+x"(a) : "xm"(b));
  return a;
#else
  return a + b;
#endif
}

inline float MultiplyLeftFirst(float a, float b) {
#if defined(__GNUC__) && defined(__SSE_MATH__)
  asm("mulss %1, %0" : "+x"(a) : "xm"(b));
  return a;
#else
  return a * b;
#endif
}

// The truth of ExpressionResult for conditions: false for 0.0 of either sign
// and for NaN, true for every other float.
bool ExpressionResultIsTrue();

}  // namespace vanu
