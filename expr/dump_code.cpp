/*
 * Builds a text listing of a code list by compiling a fresh local copy with CompileCode, which
 * fills the decoded instructions, the depth before each instruction and, only when the check
 * passes, the translated steps. Each instruction line gives its index, its depth, its class name,
 * every property after the first with its value, and its decoded opcode. Then each step is listed,
 * with operands that OperandText names as a stack cell, a constant of this copy or a raw address.
 * The check's verdict comes last.
 */
#include "expr/dump_code.h"

#include <cstdio>
#include <vector>

#include "core/registry.h"
#include "expr/builtins.h"
#include "expr/compile.h"
#include "expr/machine.h"

namespace vanu {

namespace {

// A null component prints "none", and one without class info prints "?".
std::string ComponentName(const TJComponent* c) {
  if (!c) return "none";
  return c->Info ? c->Info->Name : "?";
}

// Reads the value through GetProperty and formats it by kind; %.9g gives enough significant digits
// to read back the same single-precision float.
std::string FormatValue(TJComponent* c, const TJProperty* p) {
  TJPropertyValue v;
  GetProperty(c, p, v);
  char text[32];
  switch (p->Kind) {
    case pkFloat:
    case pkScalar:
      std::snprintf(text, sizeof text, "%.9g", v.Float);
      return text;
    case pkInteger:
      return std::to_string(v.Integer);
    case pkByte:
    case pkBoolean:
      return std::to_string(v.Byte);
    case pkComponentRef:
      return ComponentName(v.Component);
    case pkPropertyRef: {
      std::string name = ComponentName(v.PropertyRef.Component) + "." +
                         (v.PropertyRef.Property ? v.PropertyRef.Property->Name : "?");
      // An index of 0 or below prints no subscript, just as ResolveReference takes it as element
      // 0.
      return v.PropertyRef.Index > 0 ? name + "[" + std::to_string(v.PropertyRef.Index) + "]" : name;
    }
    default:
      return "(kind " + std::to_string(p->Kind) + ")";
  }
}

// Jumps show their absolute target; for example, a TExpJump at 3 with JumpOffset 2 shows "-> 6".
// Calls show the name of the built-in at row A of BuiltinFunctions.
std::string DecodedText(const TInstruction& in) {
  std::string text = Opcodes[in.Op].Name;
  if (IsJump(in.Op)) text += " -> " + std::to_string(in.A);
  if (in.Op == opCall) text += " " + std::string(BuiltinFunctions[in.A].Name);
  return text;
}

// Where a step's operand lies: a stack cell, a constant of the code, or
// other storage.
std::string OperandText(const TCompiledCode& code, const void* p) {
  // The operand is compared as a byte pointer: the stack range covers the whole ValueStack and the
  // constant range 4 bytes per constant. A cell prints as its byte offset divided by
  // sizeof(TCell), and a constant prints as its raw 32 bits in hex.
  const auto* at = static_cast<const uint8_t*>(p);
  const auto* stack = reinterpret_cast<const uint8_t*>(ExpressionMachine.ValueStack);
  const auto* constants = reinterpret_cast<const uint8_t*>(code.Constants.data());
  char text[40];
  if (at >= stack && at < stack + sizeof ExpressionMachine.ValueStack)
    std::snprintf(text, sizeof text, "cell %d", int((at - stack) / sizeof(TCell)));
  else if (at >= constants && at < constants + 4 * code.Constants.size())
    std::snprintf(text, sizeof text, "0x%08x", code.Constants[(at - constants) / 4]);
  else
    std::snprintf(text, sizeof text, "%p", p);
  return text;
}

std::string StepText(const TCompiledCode& code, const TStep& s) {
  std::string text = StepNames[s.Op];
  if (s.Dst) text += " " + OperandText(code, s.Dst) + " <-";
  if (s.A) text += " " + OperandText(code, s.A);
  const bool namesArray = s.Op == stArrayRead || s.Op == stArrayWrite || s.Op == stArrayRead1 || s.Op == stArrayAddress1;
  if (s.B && s.Op != stCall && !namesArray) text += ", " + OperandText(code, s.B);
  // Jump and return steps also show their Target step index.
  if (IsJumpStep(s.Op) || s.Op == stReturn) text += " -> " + std::to_string(s.Target);
  return text;
}

}  // namespace

std::string DumpCode(TJComponentList* list) {
  TCompiledCode code;
  std::vector<int32_t> depths;
  // An empty list is not compiled, since CompileCode takes only non-empty lists; depths stays
  // empty, decoded is then true (0 == 0), and the listing holds only "check: ok".
  const std::string fault = list->Count > 0 ? CompileCode(list, code, &depths) : std::string();
  // Depths and decoded forms exist once every instruction decoded, even
  // when the check then failed: they show how far the check got.
  const bool decoded = static_cast<int32_t>(depths.size()) == list->Count;
  std::string text;
  for (int32_t i = 0; i < list->Count; ++i) {
    TJComponent* c = list->Get(i);
    char head[32];
    // A "-" stands for an unreached instruction (depth -1), or for every instruction when decoding
    // stopped before the end.
    std::snprintf(head, sizeof head, "%4d  %5s  ", i,
                  decoded && depths[i] >= 0 ? std::to_string(depths[i]).c_str() : "-");
    text += head + ComponentName(c);
    if (c->Info) {
      const TJPropertyList& props = GetProperties(c);
      for (int32_t j = 1; j < props.Count; ++j)
        text += std::string(" ") + props.Get(j)->Name + "=" + FormatValue(c, props.Get(j));
    }
    if (decoded) text += "  ; " + DecodedText(code.Instructions[i]);
    text += "\n";
  }
  for (size_t i = 0; i < code.Steps.size(); ++i) {
    char head[16];
    // Steps are numbered from s0 in the order the machine holds them.
    std::snprintf(head, sizeof head, "  s%-4d ", int(i));
    text += head + StepText(code, code.Steps[i]) + "\n";
  }
  text += fault.empty() ? "check: ok\n" : "check: " + fault + "\n";
  return text;
}

}  // namespace vanu
