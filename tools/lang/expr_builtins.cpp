/*
 * Looks up a built-in function by name in the machine's table and gives its id, argument types and
 * result type. Each type letter means int when it is 'i' and float otherwise.
 */
#include "tools/lang/expr_builtins.h"

#include "expr/builtins.h"

namespace vanu {

namespace {

TValueType TypeOf(char letter) { return letter == 'i' ? TValueType::Int : TValueType::Float; }

}  // namespace

std::optional<TBuiltinSignature> FindBuiltinFunction(const std::string& name) {
  for (int32_t id = 0; id < BuiltinFunctionCount; ++id) {
    const TBuiltinFunction& f = BuiltinFunctions[id];
    // The id is the entry's index in the table, so the first entry with this name is the one
    // returned.
    if (name != f.Name) continue;
    TBuiltinSignature signature;
    signature.Id = static_cast<uint8_t>(id);
    for (int32_t i = 0; i < f.ArgCount; ++i) signature.Parameters.push_back(TypeOf(f.Arguments[i]));
    signature.HasResult = f.HasResult;
    signature.Result = TypeOf(f.Result);
    return signature;
  }
  return std::nullopt;
}

}  // namespace vanu
