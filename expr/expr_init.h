// Start-up registration of the expression subsystem's component classes.
#pragma once

namespace vanu {

// Registers TJExpression (64), the instruction classes (65..84, except the
// reserved 70, 80 and 81), TDefineVariable (73), TDefineArray (86) and
// TJLibrary (87).
void InitExpressions();

}  // namespace vanu
