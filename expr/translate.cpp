#include "expr/translate.h"

#include <algorithm>

#include "core/assert.h"
#include "expr/builtins.h"
#include "expr/machine.h"

namespace vanu {

namespace {

// What a stack cell holds while the translation passes it.
enum TEntryKind : uint8_t {
  ekInSlot,     // the value is in its own cell
  ekConstant,   // 4 bytes among the code's constants, never written
  ekCell,       // a copy of a whole cell (a local), read when consumed
  ekMemory,     // 4 bytes of property storage, read when consumed
  ekByte,       // one byte of property storage, zero-extended
  ekAddress,    // the address of property storage
  ekOperation,  // Op of the operands A (and B), not computed yet
  ekArrayCell,  // the address of the cell of array B that index A names
};

// A value a step can read where it lies: ekConstant, ekCell or ekMemory.
struct TOperand {
  TEntryKind Kind = ekConstant;
  const void* P = nullptr;
};

// A stack entry, packed small because the translation copies many: an
// operation keeps its operands' kinds beside Op and their places in P and B.
struct TEntry {
  TEntryKind Kind = ekInSlot;
  TStepOp Op = stJump;            // ekOperation
  TEntryKind AKind = ekConstant;  // ekOperation: the kinds of its operands
  TEntryKind BKind = ekConstant;
  const void* P = nullptr;  // constant, cell, storage or address; an operation's first operand
  const void* B = nullptr;  // an operation's second operand; an array
};

TEntry Lazy(TEntryKind kind, const void* p) {
  TEntry e;
  e.Kind = kind;
  e.P = p;
  return e;
}

TEntry Pending(TStepOp op, TOperand a, TOperand b = {}) {
  TEntry e;
  e.Kind = ekOperation;
  e.Op = op;
  e.AKind = a.Kind;
  e.BKind = b.Kind;
  e.P = a.P;
  e.B = b.P;
  return e;
}

// Entries that read a cell or storage which later code may write. Only the
// top Window cells of the stack may hold one, so that finding them costs
// little; an older one is written to its cell.
constexpr int32_t Window = 8;

bool IsReader(const TEntry& e) {
  return e.Kind == ekCell || e.Kind == ekMemory || e.Kind == ekByte || e.Kind == ekOperation || e.Kind == ekArrayCell;
}

bool ReadsCell(const TEntry& e, const void* cell) {
  if (e.Kind == ekCell) return e.P == cell;
  if (e.Kind == ekArrayCell) return e.AKind == ekCell && e.P == cell;
  return e.Kind == ekOperation && ((e.AKind == ekCell && e.P == cell) || (e.BKind == ekCell && e.B == cell));
}

// An array cell's address counts as reading storage: a store may change
// whether the array is persistent, and a built-in function must not run
// between the address being taken and the cell being written.
bool ReadsMemory(const TEntry& e) {
  if (e.Kind == ekMemory || e.Kind == ekByte || e.Kind == ekArrayCell) return true;
  return e.Kind == ekOperation && (e.AKind == ekMemory || e.BKind == ekMemory);
}

// The translation's working memory, kept from one list to the next so that
// translating allocates only the steps and constants it keeps. One per thread.
struct TTranslateScratch {
  std::vector<TEntry> Stack;
  std::vector<int32_t> Labels;    // per instruction: its first step
  std::vector<uint8_t> IsTarget;  // per instruction: a reached jump lands here
  std::vector<std::pair<size_t, int32_t>> Jumps;  // step, target instruction

  // The check keeps the depth within ValueStackSize cells, so the stack is
  // made that large once and never grows.
  TEntry* StackEntries() {
    if (Stack.empty()) Stack.resize(ValueStackSize);
    return Stack.data();
  }

  // Gives back what only a huge list needed.
  void Trim() {
    constexpr size_t Kept = size_t{1} << 20;
    if (Labels.capacity() * sizeof(int32_t) > Kept) Labels = {}, IsTarget = {};
    if (Jumps.capacity() * sizeof(Jumps[0]) > Kept) Jumps = {};
  }
};
thread_local TTranslateScratch TranslateScratch;

class TTranslator {
 public:
  TTranslator(TCompiledCode& code, const std::vector<TStackShape>& shapes, TTranslateScratch& scratch)
      : Code(code), Shapes(shapes), Stack(scratch.StackEntries()),
        Labels(scratch.Labels), IsTarget(scratch.IsTarget), Jumps(scratch.Jumps) {
    const size_t count = code.Instructions.size();
    Labels.assign(count, 0);
    IsTarget.assign(count, 0);
    Jumps.clear();
  }

  void Run();

 private:
  struct TPopped {
    TEntry Entry;
    int32_t Position;
  };

  static TCell* CellAt(int32_t index) {
    VANU_ASSERT(index >= 0 && index < ValueStackSize);
    return ExpressionMachine.ValueStack + index;
  }
  int32_t Depth() const { return Top; }
  // Entries that come into being hold their values in their cells.
  void Resize(int32_t depth) {
    VANU_ASSERT(depth <= ValueStackSize);
    for (int32_t position = Top; position < depth; ++position) Stack[position] = TEntry{};
    Top = depth;
  }

  const void* Constant(uint32_t bits);
  TStep& Emit(TStepOp op, void* dst, const void* a = nullptr, const void* b = nullptr);
  void Push(const TEntry& e);
  TPopped Pop();
  void Drop();
  void WriteValue(void* dst, const TEntry& v, bool toCell, int32_t position);
  void Materialize(int32_t position);
  void MaterializeAll();
  int32_t FirstPending() const;
  void FlushReaders(const void* cell);
  void FlushMemoryReaders();
  TOperand Operand(const TPopped& p);
  void FlushOtherArrays(const TDefineArray* array);
  void ArrayAccess(const TInstruction& in);
  void ArrayAccess1(const TInstruction& in);
  void Translate(const TInstruction& in, const TStackShape& shape);
  void Store(const TInstruction& in);
  void Return(const TInstruction& in, const TStackShape& shape);
  void JumpTo(TStepOp op, int32_t instruction, const void* a = nullptr, const void* b = nullptr);
  void RotateLoops();
  void FuseCountAndTest();

  TCompiledCode& Code;
  const std::vector<TStackShape>& Shapes;
  TEntry* const Stack;
  int32_t Top = 0;
  int32_t Settled = 0;  // cells below this hold their values
  std::vector<int32_t>& Labels;
  std::vector<uint8_t>& IsTarget;
  std::vector<std::pair<size_t, int32_t>>& Jumps;
};

const void* TTranslator::Constant(uint32_t bits) {
  // Steps point into the pool, so it must never move.
  VANU_ASSERT(Code.Constants.size() < Code.Constants.capacity());
  Code.Constants.push_back(bits);
  return &Code.Constants.back();
}

TStep& TTranslator::Emit(TStepOp op, void* dst, const void* a, const void* b) {
  TStep& s = Code.Steps.emplace_back();
  s.Op = op;
  s.Dst = dst;
  s.A = a;
  s.B = b;
  return s;
}

void TTranslator::Push(const TEntry& e) {
  VANU_ASSERT(Top < ValueStackSize);
  Stack[Top++] = e;
  const int32_t old = Depth() - 1 - Window;
  if (old >= 0 && IsReader(Stack[old])) Materialize(old);
}

TTranslator::TPopped TTranslator::Pop() {
  --Top;
  TPopped p{Stack[Top], Top};
  Settled = std::min(Settled, Depth());
  if (p.Entry.Kind == ekInSlot) p.Entry = Lazy(ekCell, CellAt(p.Position));
  return p;
}

// Pops a value nothing reads. An array cell's address is still taken: that
// may make the array's block, or end the game for want of room.
void TTranslator::Drop() {
  if (Stack[Top - 1].Kind == ekArrayCell) Materialize(Top - 1);
  Pop();
}

// Emits the step that puts v at dst: a cell (whole cells are copied whole)
// or 4 bytes of storage. `position` is v's own cell.
void TTranslator::WriteValue(void* dst, const TEntry& v, bool toCell, int32_t position) {
  switch (v.Kind) {
    case ekCell:
      Emit(toCell ? stMove8 : stMove4, dst, v.P);
      return;
    case ekConstant:
    case ekMemory:
      Emit(stMove4, dst, v.P);
      return;
    case ekByte:
      Emit(stLoad1, dst, v.P);
      return;
    case ekAddress:
      if (toCell) {
        Emit(stSetAddress, dst, v.P);
      } else {  // stored as a number: its low 4 bytes
        FlushReaders(CellAt(position));
        Emit(stSetAddress, CellAt(position), v.P);
        Emit(stMove4, dst, CellAt(position));
      }
      return;
    case ekOperation:
      Emit(v.Op, dst, v.P, v.B);
      return;
    case ekArrayCell:
      if (toCell) {
        Emit(stArrayAddress1, dst, v.P, v.B);
      } else {  // stored as a number: its low 4 bytes
        FlushReaders(CellAt(position));
        Emit(stArrayAddress1, CellAt(position), v.P, v.B);
        Emit(stMove4, dst, CellAt(position));
      }
      return;
    case ekInSlot:
      break;
  }
  VANU_UNREACHABLE();
}

void TTranslator::Materialize(int32_t position) {
  if (Stack[position].Kind == ekInSlot) return;
  // Taken off first: it may read its own cell (an operand popped from it).
  const TEntry v = Stack[position];
  Stack[position] = TEntry{};
  FlushReaders(CellAt(position));
  WriteValue(CellAt(position), v, true, position);
}

void TTranslator::MaterializeAll() {
  for (int32_t position = Settled; position < Depth(); ++position) Materialize(position);
  Settled = Depth();
}

// The first entry that may still be pending: those below Settled, and all
// but the top Window + 1, hold their values in their cells.
int32_t TTranslator::FirstPending() const { return std::max(Settled, Depth() - Window - 1); }

// Before a cell is written: every pending value that reads it is computed.
void TTranslator::FlushReaders(const void* cell) {
  for (int32_t position = FirstPending(); position < Depth(); ++position)
    if (ReadsCell(Stack[position], cell)) Materialize(position);
}

// Before storage is written (or a built-in function runs): every pending
// value that reads storage is computed.
void TTranslator::FlushMemoryReaders() {
  for (int32_t position = FirstPending(); position < Depth(); ++position)
    if (ReadsMemory(Stack[position])) Materialize(position);
}

// A popped value as an operand a step can read; values that need a step of
// their own are first computed into their cell.
TOperand TTranslator::Operand(const TPopped& p) {
  const TEntry& e = p.Entry;
  if (e.Kind == ekConstant || e.Kind == ekCell || e.Kind == ekMemory) return {e.Kind, e.P};
  TCell* cell = CellAt(p.Position);
  FlushReaders(cell);
  WriteValue(cell, e, true, p.Position);
  return {ekCell, cell};
}

void TTranslator::JumpTo(TStepOp op, int32_t instruction, const void* a, const void* b) {
  Jumps.emplace_back(Code.Steps.size(), instruction);
  Emit(op, nullptr, a, b);
}

void TTranslator::Run() {
  const auto& code = Code.Instructions;
  const int32_t count = static_cast<int32_t>(code.size());
  Code.Constants.reserve(code.size());
  Code.Steps.reserve(code.size());  // usually fewer steps than instructions
  for (int32_t i = 0; i < count; ++i)
    if (Shapes[i].Depth >= 0 && IsJump(code[i].Op)) IsTarget[code[i].A] = 1;
  // Cell 0 holds the stop marker, which the machine writes.
  Resize(1);
  Settled = 1;
  bool fallsIn = true;
  for (int32_t i = 0; i < count; ++i) {
    const TStackShape& shape = Shapes[i];
    if (shape.Depth < 0) continue;
    if (IsTarget[i] || !fallsIn) {
      // Every path arrives with its values in their cells. Jumps and returns
      // leave them so, which makes this cost only the change of depth.
      MaterializeAll();
      Resize(shape.Depth);
      Settled = shape.Depth;
    }
    VANU_ASSERT(Depth() == shape.Depth);
    Labels[i] = static_cast<int32_t>(Code.Steps.size());
    Translate(code[i], shape);
    fallsIn = FallsThrough(code[i].Op);
  }
  for (const auto& [step, instruction] : Jumps) Code.Steps[step].Target = Labels[instruction];
  RotateLoops();
  FuseCountAndTest();
}

// The compare-and-jump that holds exactly when `op` does not, NaN operands
// included.
TStepOp Inverse(TStepOp op) {
  static constexpr int8_t Inverses[] = {3, 2, 1, 0, 5, 4};  // < >= , > <= , != ==
  const int offset = (op - stJumpIfLessF) % 6;
  return static_cast<TStepOp>(op - offset + Inverses[offset]);
}

// A loop's closing jump goes back to the test at its top, which leaves the
// loop by jumping to just after that closing jump. The closing jump becomes
// the inverse test, jumping into the body: one step less per pass.
void TTranslator::RotateLoops() {
  for (size_t j = 0; j < Code.Steps.size(); ++j) {
    TStep& closing = Code.Steps[j];
    if (closing.Op != stJump) continue;
    const TStep& test = Code.Steps[closing.Target];
    if (test.Op == stJump || !IsJumpStep(test.Op) || size_t(test.Target) != j + 1) continue;
    const int32_t body = closing.Target + 1;
    closing = test;
    closing.Op = Inverse(test.Op);
    closing.Target = body;
  }
}

// Marks each AddI that the step after it tests with an integer compare
// (opcodes.h: AddIThen<jump>). Nothing else changes, so a jump may still
// land on either step.
void TTranslator::FuseCountAndTest() {
  for (size_t j = 0; j + 1 < Code.Steps.size(); ++j) {
    const TStepOp next = Code.Steps[j + 1].Op;
    if (Code.Steps[j].Op == stAddI && next >= stJumpIfLessI && next <= stJumpIfEqualI)
      Code.Steps[j].Op = static_cast<TStepOp>(stAddIThenJumpIfLessI + (next - stJumpIfLessI));
  }
}

void TTranslator::Translate(const TInstruction& in, const TStackShape& shape) {
  switch (in.Op) {
    case opNop:
      return;
    case opPush:
      return Push(Lazy(ekConstant, Constant(in.B.Bits)));
    case opAddF: case opSubF: case opMulF: case opDivF:
    case opAddI: case opSubI: case opMulI: case opDivI: {
      const TPopped b = Pop(), a = Pop();
      const TOperand left = Operand(a);  // a first: computing it cannot touch b's cell
      return Push(Pending(static_cast<TStepOp>(stAddF + (in.Op - opAddF)), left, Operand(b)));
    }
    case opPushZero2:
      Drop(), Drop();
      return Push(Lazy(ekConstant, Constant(0)));
    case opLoad4:
      return Push(Lazy(ekMemory, in.B.Address));
    case opLoad1:
      return Push(Lazy(ekByte, in.B.Address));
    case opPushAddress4:
    case opPushAddress1:
      return Push(Lazy(ekAddress, in.B.Address));
    case opStore4:
    case opStore1:
      return Store(in);
    case opFloatToInt:
    case opIntToFloat: {
      const TPopped v = Pop();
      return Push(Pending(in.Op == opFloatToInt ? stFloatToInt : stIntToFloat, Operand(v)));
    }
    case opJump:
      MaterializeAll();
      return JumpTo(stJump, in.A);
    case opJumpDrop2:
      Drop(), Drop();
      MaterializeAll();
      return JumpTo(stJump, in.A);
    case opCall: {
      const TBuiltinFunction& f = BuiltinFunctions[in.A];
      FlushMemoryReaders();
      const int32_t base = Depth() - f.ArgCount;
      for (int32_t position = base; position < Depth(); ++position) Materialize(position);
      Resize(base);
      Settled = std::min(Settled, base);
      FlushReaders(CellAt(base));
      Emit(stCall, CellAt(base), CellAt(base), &f);
      if (f.HasResult) Push(TEntry{});
      return;
    }
    case opArrayRead:
    case opArrayWrite:
      return in.A == 1 ? ArrayAccess1(in) : ArrayAccess(in);
    case opFrame:
      // The locals come into being below whatever is pending: settle it all.
      MaterializeAll();
      Emit(stMove4, CellAt(Depth()), Constant(static_cast<uint32_t>(shape.FrameBase)));
      Push(TEntry{});
      Resize(Top + in.A);
      return;
    case opLoadLocal: {
      const int32_t cell = shape.FrameBase + in.A;
      Materialize(cell);
      return Push(Lazy(ekCell, CellAt(cell)));
    }
    case opStoreLocal: {
      const TPopped v = Pop();
      const int32_t cell = shape.FrameBase + in.A;
      FlushReaders(CellAt(cell));
      WriteValue(CellAt(cell), v.Entry, true, v.Position);
      VANU_ASSERT(cell < Depth());
      Stack[cell] = TEntry{};
      return;
    }
    case opReturn:
      return Return(in, shape);
    default:
      if (in.Op >= opJumpIfLessF && in.Op <= opJumpIfEqualI) {
        const TPopped b = Pop(), a = Pop();
        const TOperand left = Operand(a), right = Operand(b);
        MaterializeAll();
        return JumpTo(static_cast<TStepOp>(stJumpIfLessF + (in.Op - opJumpIfLessF)), in.A, left.P, right.P);
      }
      VANU_UNREACHABLE();
  }
}

// Array cells' addresses are taken when they are written (ekArrayCell), no
// longer where the code asks for them. That is the same so long as nothing
// between could tell: what could (a store, a built-in function, a jump)
// computes them first, and so does every step on another array, whose block
// might otherwise be made first. Pending addresses are thus all of one
// array, and making its block once serves them all.
void TTranslator::FlushOtherArrays(const TDefineArray* array) {
  for (int32_t position = FirstPending(); position < Depth(); ++position)
    if (Stack[position].Kind == ekArrayCell && Stack[position].B != array) Materialize(position);
}

void TTranslator::ArrayAccess(const TInstruction& in) {
  const int32_t base = Depth() - in.A;
  for (int32_t position = base; position < Depth(); ++position) Materialize(position);
  FlushOtherArrays(in.B.Array);
  Resize(base);
  Settled = std::min(Settled, base);
  Emit(in.Op == opArrayRead ? stArrayRead : stArrayWrite, CellAt(base), CellAt(base), in.B.Array).Target = in.A;
  Push(TEntry{});
}

// One index is read where it lies. A read puts the value in the index's
// cell; a write leaves the cell's address pending, so that the store which
// takes it writes the cell in the same step (Store).
void TTranslator::ArrayAccess1(const TInstruction& in) {
  const TPopped index = Pop();
  const TOperand at = Operand(index);
  FlushOtherArrays(in.B.Array);
  if (in.Op == opArrayWrite) {
    TEntry e = Lazy(ekArrayCell, at.P);
    e.AKind = at.Kind;
    e.B = in.B.Array;
    return Push(e);
  }
  TCell* cell = CellAt(index.Position);
  FlushReaders(cell);
  Emit(stArrayRead1, cell, at.P, in.B.Array);
  Push(TEntry{});
}

// Stores through an address known now go straight to the storage; others
// through the cell that holds the address.
void TTranslator::Store(const TInstruction& in) {
  const TPopped v = Pop(), address = Pop();
  FlushMemoryReaders();
  if (address.Entry.Kind == ekArrayCell && in.Op == opStore4) {
    Emit(stArrayStore1, const_cast<void*>(address.Entry.B), address.Entry.P, Operand(v).P);
    return;
  }
  if (address.Entry.Kind == ekAddress) {
    void* target = const_cast<void*>(address.Entry.P);
    if (in.Op == opStore4) return WriteValue(target, v.Entry, false, v.Position);
    Emit(stStore1, target, Operand(v).P);
    return;
  }
  const TOperand value = Operand(v);
  TEntry through = address.Entry;
  if (through.Kind == ekArrayCell) {  // one byte into an array cell: its address goes to a cell first
    FlushReaders(CellAt(address.Position));
    WriteValue(CellAt(address.Position), through, true, address.Position);
    through = Lazy(ekCell, CellAt(address.Position));
  }
  VANU_ASSERT(through.Kind == ekCell);
  Emit(in.Op == opStore4 ? stStoreThrough4 : stStoreThrough1, const_cast<void*>(through.P), value.P);
}

// The return pops the stop marker (the check proves it), so the run ends
// here with the depth and the result known now; only the value is not.
void TTranslator::Return(const TInstruction& in, const TStackShape& shape) {
  MaterializeAll();
  const bool hasResult = in.Flags & ReturnHasResult;
  int32_t top = -in.A;  // the arguments dropped: never positive
  TStep& s = Emit(stReturn, nullptr);
  if (hasResult) {
    s.Flags |= ReturnPushesResult;
    s.A = CellAt(shape.FrameBase);
    s.Dst = CellAt(top++);
  }
  if (top == 1) {
    s.Flags |= ReturnSetsResult;
    top = 0;
  }
  s.Target = top;
}

}  // namespace

void TranslateCode(TCompiledCode& code, const std::vector<TStackShape>& shapes) {
  code.Steps.clear();
  code.Constants.clear();
  TTranslator(code, shapes, TranslateScratch).Run();
  TranslateScratch.Trim();
}

}  // namespace vanu
