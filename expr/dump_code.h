// A listing of a code list for diagnosing compiled code: one line per
// instruction with its properties, the stack depth the check found before it
// ("-" where no path gets), and the decoded operation with its jump target
// or function name; then, for code that passed, the steps the machine runs
// (expr/translate.h) with the cells, constants and storage they name; the
// last line gives the check's verdict.
#pragma once

#include <string>

#include "core/component.h"

namespace vanu {

std::string DumpCode(TJComponentList* list);

}  // namespace vanu
