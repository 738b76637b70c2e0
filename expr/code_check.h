// The load-time check of decoded code: proves, for every path from the first
// instruction, that the code stays inside its list, ends at a TExpReturn
// that pops the stop marker, never takes the stack below its bottom or above
// ValueStackSize cells, and stores only through addresses of storage that
// is wide enough. After it the machine runs the code without checks.
//
// The check follows the cells' roles, not just their number: a number, the
// address of a one-byte or a four-byte property or array cell, the stop
// marker, or a saved frame base. Addresses come only from TExpPropPtr and
// TExpArrayWrite (or locals that hold one); the stop marker and saved frame
// bases may be read as numbers but are never popped as operands or
// overwritten, so every frame stays as TExpStackFrame built it. Paths that
// meet at an instruction must agree on the depth and on where those markers
// lie; an address that only one path holds there is a number afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/component.h"
#include "expr/opcodes.h"

namespace vanu {

// The stack before an instruction, the same on every path that gets there:
// its depth (-1 where no path gets) and the cell of local 0.
struct TStackShape {
  int32_t Depth = -1;
  int32_t FrameBase = 0;
};

// Checks code decoded from `source` (which names instructions in messages).
// Returns the first fault found, or an empty string. `shapes` receives the
// stack's shape before each instruction, as far as the check got.
std::string CheckCode(const TCompiledCode& code, const TJComponentList& source, std::vector<TStackShape>& shapes);

// "instruction 3 of 9 (ExpJump): " + fault.
std::string DescribeFault(const TJComponentList& source, int32_t position, const std::string& fault);

}  // namespace vanu
