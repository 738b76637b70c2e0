// Assembles arbitrary bytes into an instruction list over a few variables
// and arrays, checks it, lists it, and runs it (and a clone of it) when the
// check passes, on the machine and on the reference machine of the tests:
// the two must agree. Under the sanitizers no run may touch memory that the
// components and the machine do not own.
//
// Code whose jumps all go forward always ends, so only such code is run;
// code with backward jumps goes through the check alone. Array blocks are
// made before the runs, so that code enlarging an array's sizes cannot make
// a block too large to allocate (a clean FatalError, but an exit here).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/command.h"
#include "core/core_init.h"
#include "core/registry.h"
#include "expr/compile.h"
#include "expr/dump_code.h"
#include "expr/expr_init.h"
#include "expr/expression.h"
#include "expr/instructions.h"
#include "expr/machine.h"
#include "expr/variables.h"
#include "../expr/differential.h"

namespace vanu {
namespace {

constexpr size_t MaxInstructions = 256;

struct TBytes {
  const uint8_t* Data;
  size_t Size;
  uint8_t Next() {
    if (Size == 0) return 0;
    --Size;
    return *Data++;
  }
  // Mostly small numbers, where the interesting cases are; sometimes any.
  int32_t Number(bool wide) {
    if (!wide) return static_cast<int8_t>(Next());
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | Next();
    return static_cast<int32_t>(value);
  }
};

template <class T>
T* Add(int classId, TJComponentList* list) {
  return static_cast<T*>(CreateComponent(*GetInfoById(classId), list));
}

// The components code may refer to, in one group so that Clone redirects
// the references of the copied code to the copied components.
struct TWorld {
  TLogicalGroup* Group = nullptr;
  std::vector<TJComponent*> Targets;
  TJExpression* Holder = nullptr;
};

TWorld BuildWorld(TBytes& in) {
  TWorld w;
  w.Group = Add<TLogicalGroup>(0, nullptr);
  TJComponentList* list = w.Group->Commands;
  for (int i = 0; i < 2; ++i) w.Targets.push_back(Add<TDefineVariable>(73, list));
  for (uint8_t dimensions = 0; dimensions < 4; ++dimensions) {
    auto* a = Add<TDefineArray>(86, list);
    a->Dimensions = dimensions;
    a->Extent1 = in.Number(false);
    a->Extent2 = in.Number(false);
    a->Extent3 = in.Number(false);
    if (dimensions == 3) {  // persistent, with a stored block of any length
      a->Persistent = 255;
      a->StoredValues.Size = in.Next() % 24;
      a->StoredValues.Data = static_cast<uint8_t*>(std::malloc(a->StoredValues.Size + 1));
      for (int32_t b = 0; b < a->StoredValues.Size; ++b) a->StoredValues.Data[b] = in.Next();
    }
    w.Targets.push_back(a);
  }
  w.Holder = Add<TJExpression>(64, list);
  w.Targets.push_back(w.Holder);  // a component without number properties
  return w;
}

TJPropertyRef AnyReference(TBytes& in, const TWorld& w) {
  TJComponent* c = w.Targets[in.Next() % w.Targets.size()];
  const TJPropertyList& props = GetProperties(c);
  return {c, props.Get(in.Next() % props.Count), static_cast<int32_t>(in.Next() % 6) - 1};
}

// One instruction from the next bytes: the low four bits choose the class,
// bit 4 wide numbers. Returns whether it jumps backwards.
bool AddInstruction(TBytes& in, const TWorld& w, TJComponentList* code) {
  const uint8_t kind = in.Next();
  const bool wide = kind & 16;
  switch (kind & 15) {
    case 0: {
      const int32_t bits = in.Number(wide);
      std::memcpy(&Add<TExpConstantFloat>(65, code)->Constant, &bits, 4);
      return false;
    }
    case 1: Add<TExpConstantInt>(66, code)->Constant = in.Number(wide); return false;
    case 2: Add<TExpOpBinaryFloat>(67, code)->Operation = in.Next() % 6; return false;
    case 3: Add<TExpOpBinaryInt>(68, code)->Operation = in.Next() % 6; return false;
    case 4: Add<TExpPropValue4>(69, code)->Source = AnyReference(in, w); return false;
    case 5: Add<TExpPropPtr>(71, code)->Target = AnyReference(in, w); return false;
    case 6: {
      auto* j = Add<TExpJump>(72, code);
      j->Condition = in.Next() % 9;
      j->IntCompare = in.Next() & 1;
      j->JumpOffset = in.Number(wide);
      return j->JumpOffset < 0;
    }
    case 7: Add<TExpFuncCall>(74, code)->Function = in.Next() % 28; return false;
    case 8: Add<TExpArrayRead>(75, code)->Array = w.Targets[in.Next() % w.Targets.size()]; return false;
    case 9: Add<TExpArrayWrite>(76, code)->Array = w.Targets[in.Next() % w.Targets.size()]; return false;
    case 10: Add<TExpStackFrame>(77, code)->LocalCount = in.Number(wide); return false;
    case 11: {
      auto* a = Add<TExpAccessLocal>(78, code);
      a->Access = in.Next() % 3;
      a->LocalIndex = in.Number(wide);
      return false;
    }
    case 12: {
      auto* r = Add<TExpReturn>(79, code);
      const uint8_t flags = in.Next();
      r->HasFrame = flags & 1 ? 255 : 0;
      r->HasResult = flags & 2 ? 255 : 0;
      r->ArgCount = static_cast<int8_t>(flags) >> 2;
      return false;
    }
    case 13: Add<TExpConvert>(82, code)->Conversion = in.Next() % 3; return false;
    case 14: Add<TExpAssign4>(83, code); return false;
    default: Add<TExpAssign1>(84, code); return false;
  }
}

// Makes both blocks an array may use (run-time and stored) while its sizes
// are still small.
void MakeBlocks(TJComponentList* list) {
  for (int32_t i = 0; i < list->Count; ++i) {
    auto* a = dynamic_cast<TDefineArray*>(list->Get(i));
    if (!a) continue;
    const uint8_t persistent = a->Persistent;
    a->Persistent = 0;
    ArrayData(*a);
    a->Persistent = 255;
    ArrayData(*a);
    a->Persistent = persistent;
  }
}

// Runs the list on both machines and stops at the first disagreement.
void RunAndCompare(TJComponentList* code) {
  bool compared = false;
  const std::string fault = test::RunBoth(code, compared);
  if (fault.empty()) return;
  std::fprintf(stderr, "the machine and the reference disagree: %s\n%s", fault.c_str(), DumpCode(code).c_str());
  std::abort();
}

}  // namespace
}  // namespace vanu

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vanu;
  static bool initialised = [] {
    InitCore();
    InitExpressions();
    return true;
  }();
  (void)initialised;
  TBytes in{data, size};
  TWorld w = BuildWorld(in);
  TJComponentList* code = w.Holder->Code;
  bool backwards = false;
  while (in.Size > 0 && static_cast<size_t>(code->Count) < MaxInstructions) backwards |= AddInstruction(in, w, code);

  TCompiledCode compiled;
  const bool sound = code->Count > 0 && CompileCode(code, compiled, nullptr).empty();
  DumpCode(code);
  if (sound && !backwards) {
    auto* copy = static_cast<TLogicalGroup*>(Clone(w.Group));
    MakeBlocks(w.Group->Commands);
    MakeBlocks(copy->Commands);
    RunAndCompare(code);
    RunAndCompare(code);  // cached form, leftover locals
    RunAndCompare(static_cast<TJExpression*>(copy->Commands->Last())->Code);
    DestroyComponent(copy);
  }
  DestroyComponent(w.Group);
  return 0;
}
