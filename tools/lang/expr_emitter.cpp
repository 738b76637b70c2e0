/*
 * Appends instruction components to a code list, one per emit call, each through Add, which
 * enforces MaxCodeLength. Jumps target label numbers: Place binds a label to the index of the next
 * instruction, and JumpTo records a fixup. ResolveJumps, run once every targeted label is placed,
 * writes the relative offsets.
 */
#include "tools/lang/expr_emitter.h"

#include <type_traits>

#include "core/registry.h"
#include "expr/variables.h"

namespace vanu {

namespace {

// The class id of instruction class T, from the instruction table.
template <class T>
constexpr int InstructionId() {
// Each table entry expands to an `if constexpr ... else` link. The last dangling else takes the
// final return, so a class missing from the table gives -1.
#define VANU_INSTRUCTION_ID(cls, name) \
  if constexpr (std::is_same_v<T, cls>) \
    return static_cast<int>(TClassId::name); \
  else
  VANU_INSTRUCTION_CLASSES(VANU_INSTRUCTION_ID)
#undef VANU_INSTRUCTION_ID
  return -1;
}

constexpr uint8_t BooleanTrue = 255;

}  // namespace

template <class T>
T* TCodeEmitter::Add() {
  // The check comes before adding, so a list never holds more than MaxCodeLength instructions.
  if (List->Count >= MaxCodeLength) throw TCodeTooLong{};
  return static_cast<T*>(CreateComponent(*GetInfoById(InstructionId<T>()), List));
}

void TCodeEmitter::Push(const TConstant& c) {
  if (c.Type == TValueType::Float)
    Add<TExpConstantFloat>()->Constant = c.Float;
  else
    Add<TExpConstantInt>()->Constant = c.Int;
}

void TCodeEmitter::Arithmetic(TValueType type, TArithmetic operation) {
  if (type == TValueType::Float)
    Add<TExpOpBinaryFloat>()->Operation = operation;
  else
    Add<TExpOpBinaryInt>()->Operation = operation;
}

void TCodeEmitter::Convert(TValueType from, TValueType to) {
  if (from != to) Add<TExpConvert>()->Conversion = to == TValueType::Int ? cvFloatToInt : cvIntToFloat;
}

void TCodeEmitter::LoadLocal(int32_t local) { Add<TExpAccessLocal>()->LocalIndex = local; }

void TCodeEmitter::StoreLocal(int32_t local) {
  auto* a = Add<TExpAccessLocal>();
  a->Access = laWrite;
  a->LocalIndex = local;
}

void TCodeEmitter::LoadProperty(const TJPropertyRef& source) { Add<TExpPropValue4>()->Source = source; }
void TCodeEmitter::PropertyAddress(const TJPropertyRef& target) { Add<TExpPropPtr>()->Target = target; }
void TCodeEmitter::ArrayRead(TDefineArray* array) { Add<TExpArrayRead>()->Array = array; }
void TCodeEmitter::ArrayWrite(TDefineArray* array) { Add<TExpArrayWrite>()->Array = array; }

void TCodeEmitter::Store(bool oneByte) {
  if (oneByte)
    Add<TExpAssign1>();
  else
    Add<TExpAssign4>();
}

void TCodeEmitter::CallBuiltin(uint8_t id) { Add<TExpFuncCall>()->Function = id; }

TExpStackFrame* TCodeEmitter::Frame() { return Add<TExpStackFrame>(); }

void TCodeEmitter::Return(bool hasFrame, bool hasResult) {
  auto* r = Add<TExpReturn>();
  r->HasFrame = hasFrame ? BooleanTrue : 0;
  r->HasResult = hasResult ? BooleanTrue : 0;
}

int32_t TCodeEmitter::NewLabel() {
  Labels.push_back(-1);
  return static_cast<int32_t>(Labels.size()) - 1;
}

// Count is the index the next added instruction will get: with 12 instructions emitted, the label
// means index 12.
void TCodeEmitter::Place(int32_t label) { Labels[label] = List->Count; }

void TCodeEmitter::JumpTo(uint8_t condition, bool intCompare, int32_t label) {
  auto* jump = Add<TExpJump>();
  jump->Condition = condition;
  jump->IntCompare = intCompare ? 1 : 0;
  // Add appends, so the jump just added sits at index Count - 1.
  Fixups.push_back({jump, List->Count - 1, label});
}

// The machine runs the instruction after jump + offset next, so a jump to
// the instruction right after it has offset 0.
void TCodeEmitter::ResolveJumps() {
  // Example: a jump at index 10 to a label placed at 11 gets 0; a backward jump to index 4 gets 4
  // - 11 = -7.
  for (const TFixup& f : Fixups) f.Jump->JumpOffset = Labels[f.Label] - (f.Position + 1);
}

}  // namespace vanu
