// The built-in functions of compiled code, called by TExpFuncCall through
// their one-byte id. Arguments are popped last first (the last argument is
// on top); float arguments are cells read as floats, integer arguments cells
// read as signed 32-bit integers. Float results are computed in double
// precision and rounded once to a float.
#pragma once

#include <cstdint>

#include "expr/machine.h"

namespace vanu {

struct TBuiltinFunction {
  const char* Name;
  // The type of each argument, first first: 'f' float, 'i' 32-bit integer.
  const char* Arguments;
  char Result;       // 'f' or 'i'; 0 when it gives nothing
  int32_t ArgCount;  // cells popped: one an argument
  bool HasResult;    // one cell pushed
  // Computes the result from the arguments, first argument at args[0].
  TCell (*Run)(const TCell* args);
};

// Ids 0..24 as the expression language numbers them, then the row that
// stands for every id above 24: it pops nothing and pushes 0.
inline constexpr int32_t BuiltinFunctionCount = 25;
extern const TBuiltinFunction BuiltinFunctions[BuiltinFunctionCount + 1];

// frac, which the compiler builds the float remainder from.
inline constexpr uint8_t FracFunctionId = 5;

// The table row of a function id (0..255).
inline int32_t BuiltinRow(uint8_t id) { return id < BuiltinFunctionCount ? id : BuiltinFunctionCount; }

// What the quit function does: the application installs the handler that
// sets its Terminate flag. Without one (tests, tools) quit does nothing.
using TQuitHandler = void (*)();
void SetQuitHandler(TQuitHandler handler);

}  // namespace vanu
