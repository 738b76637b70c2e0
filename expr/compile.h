// Turning a code list into the form the machine runs: every element decoded
// (expr/opcodes.h) and the whole checked (expr/code_check.h), once, before
// the list first runs. A project block is a downloaded file, so code that
// fails is never run: the game ends with a FatalError naming the fault.
//
// The decoded form is cached on the list's first instruction and built again
// when the list is marked changed (SetProperty on one of its instructions) or
// its length changes. Copies made by Clone have new instructions, decoded on
// their first run with their own references; when they decode just like the
// form their source held (but for the components they name, in the same
// pattern), the copy takes that form's steps with its own addresses and is
// not checked and translated again: the check and the translation depend on
// nothing else, so they would give those very steps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/component.h"
#include "expr/instructions.h"
#include "expr/opcodes.h"

namespace vanu {

// Decodes and checks a non-empty list into `out`. Returns the fault, naming
// the instruction, or an empty string. `depths`, when given, receives the
// stack depth before each instruction (-1 where the code never gets).
std::string CompileCode(TJComponentList* list, TCompiledCode& out, std::vector<int32_t>* depths);

// The cached form of a non-empty list, built when missing or stale; a fault
// ends the game with FatalError("malformed expression code: ...").
const TCompiledCode& RebuildCompiledCode(TJComponentList* list);

inline const TCompiledCode& CompiledCode(TJComponentList* list) {
  const TJComponent* first = list->Items[0];
  if (IsInstruction(first)) {
    const TCompiledCode* code = static_cast<const TExpBase*>(first)->Compiled.get();
    if (code && code->Source == list && code->SourceCount == list->Count && !list->Changed) return *code;
  }
  return RebuildCompiledCode(list);
}

// Calls `visit` with every non-empty code list in the tree under root that
// runs as a whole (libraries' code does not: their functions are inlined
// wherever code calls them).
void ForEachCodeList(TJComponent* root, const std::function<void(TJComponentList*)>& visit);

// Compiles every code list in the tree under root, so that a project with
// malformed code is rejected right after loading rather than when the code
// first runs. Libraries are skipped: nothing runs their code as a whole.
void CheckAllCode(TJComponent* root);

}  // namespace vanu
