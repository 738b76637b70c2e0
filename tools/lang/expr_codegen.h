// Turns parsed expression-language code into the instruction components the
// machine runs (expr/instructions.h): names resolved to locals, properties
// and arrays, types checked and converted, control flow laid out as jumps,
// library functions inlined. The forms follow the machine's conventions:
// a property assignment pushes the target's address first; code that
// returns a value opens a frame, stores the value in local 0 and ends with
// a jump to a TExpReturn that hands it back; if/else tests the inverse
// condition.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/component.h"
#include "tools/lang/expr_syntax.h"

namespace vanu {

// How generated code finds what its text names besides locals.
struct TCodeNames {
  // The component carrying a project name; null when none does.
  std::function<TJComponent*(const std::string&)> FindComponent;
  // A library function; null when none has the name. May be empty.
  std::function<const TFunction*(const std::string&)> FindFunction;
  // The library's function names, for suggestions. May be empty.
  std::function<std::vector<std::string>()> FunctionNames;
};

// Appends the compiled statements of `program` to `code`, an empty code
// list. Throws TCodeError at the first fault; `code` may then hold part of
// the instructions, which the caller destroys.
void GenerateCode(const TProgram& program, const TCodeNames& names, TJComponentList* code);

// Checks a library function by compiling its body as if it were called
// (into `scratch`, which the caller empties afterwards). Throws TCodeError.
void CheckFunction(const TFunction& function, const TCodeNames& names, TJComponentList* scratch);

}  // namespace vanu
