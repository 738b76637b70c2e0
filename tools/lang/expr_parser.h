// Parses expression-language source text into its syntax tree
// (tools/lang/expr_syntax.h). Only the form is checked here; names, types and
// what may be assigned are the code generator's business.
#pragma once

#include <string>

#include "tools/lang/expr_syntax.h"

namespace vanu {

// Statements, as every code property holds them. Throws TCodeError.
TProgram ParseStatements(const std::string& source);

// Function definitions, as a library's code holds them. Throws TCodeError.
TProgram ParseLibrary(const std::string& source);

}  // namespace vanu
