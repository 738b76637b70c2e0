// Turning checked, decoded code into the steps the machine runs
// (expr/opcodes.h). The check proves that every path reaching an
// instruction brings the same stack depth and frame base, so each cell an
// instruction pushes, pops or addresses as a local is known before the code
// runs. Values are therefore not pushed as they are made: a constant, a
// property or a local is named where the step that consumes it reads it, and
// an operation's result is written straight to the local or the property
// that the code stores it to. Whatever is still pending is written to its
// cell before anything could change what it reads, and at every jump and
// jump target, so that all paths meet with their values in their cells.
//
// Everything code can observe is as the instructions define it: storage,
// results, locals, saved frame bases, the depth left after a run. Only cells
// that held a value on its way to an operation may keep another leftover,
// which a later frame's local shows if code reads it before storing to it
// (the expression compiler stores every local before reading it).
#pragma once

#include <vector>

#include "expr/code_check.h"
#include "expr/opcodes.h"

namespace vanu {

// Fills code.Steps and code.Constants from code.Instructions, which passed
// the check that gave `shapes`.
void TranslateCode(TCompiledCode& code, const std::vector<TStackShape>& shapes);

}  // namespace vanu
