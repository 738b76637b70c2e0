// The built-in functions as the expression language sees them: each name
// with the types its arguments take and its result has. The functions
// themselves, their ids and argument counts are the machine's
// (expr/builtins.h); this adds only the types.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/expr_syntax.h"

namespace vanu {

struct TBuiltinSignature {
  uint8_t Id = 0;
  std::vector<TValueType> Parameters;
  bool HasResult = true;
  TValueType Result = TValueType::Float;
};

// The function code calls by this name; none when no built-in has it.
std::optional<TBuiltinSignature> FindBuiltinFunction(const std::string& name);

// frac, which the float remainder is built from.
inline constexpr uint8_t FracFunctionId = 5;

}  // namespace vanu
