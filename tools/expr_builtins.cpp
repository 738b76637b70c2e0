#include "tools/expr_builtins.h"

#include "expr/builtins.h"

namespace vanu {

namespace {

// The built-in functions that take or give ints; every other one takes
// floats and gives a float when it gives anything.
struct TIntSignature {
  uint8_t Id;
  const char* Arguments;  // 'i' or 'f' for each argument
  bool IntResult;
};
constexpr TIntSignature IntSignatures[] = {
    {12, "f", true},    // round
    {22, "ii", false},  // joyAxis
    {23, "ii", true},   // joyButton
    {24, "i", false},   // joyPov
};

}  // namespace

std::optional<TBuiltinSignature> FindBuiltinFunction(const std::string& name) {
  for (int32_t id = 0; id < BuiltinFunctionCount; ++id) {
    const TBuiltinFunction& f = BuiltinFunctions[id];
    if (name != f.Name) continue;
    TBuiltinSignature signature;
    signature.Id = static_cast<uint8_t>(id);
    signature.Parameters.assign(f.ArgCount, TValueType::Float);
    signature.HasResult = f.HasResult;
    for (const TIntSignature& s : IntSignatures) {
      if (s.Id != id) continue;
      for (int32_t i = 0; i < f.ArgCount; ++i)
        signature.Parameters[i] = s.Arguments[i] == 'i' ? TValueType::Int : TValueType::Float;
      if (s.IntResult) signature.Result = TValueType::Int;
    }
    return signature;
  }
  return std::nullopt;
}

}  // namespace vanu
