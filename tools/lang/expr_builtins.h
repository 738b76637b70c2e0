// The built-in functions as the expression language sees them: each name
// with the types its arguments take and its result has, read from the
// machine's table (expr/builtins.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/lang/expr_syntax.h"

namespace vanu {

struct TBuiltinSignature {
  uint8_t Id = 0;
  std::vector<TValueType> Parameters;
  bool HasResult = true;
  TValueType Result = TValueType::Float;
};

// The function code calls by this name; none when no built-in has it.
std::optional<TBuiltinSignature> FindBuiltinFunction(const std::string& name);

}  // namespace vanu
