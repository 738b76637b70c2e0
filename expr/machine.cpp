#include "expr/machine.h"

#include <cstring>

#include "core/assert.h"
#include "expr/builtins.h"
#include "expr/compile.h"
#include "expr/variables.h"
#include "platform/watchdog.h"

namespace vanu {

TExpressionMachine ExpressionMachine;

void ResetExpressionMachine() { ExpressionMachine = TExpressionMachine{}; }

bool ExpressionResultIsTrue() {
  const float value = ExpressionMachine.ExpressionResult.F;
  return value == value && value != 0.0f;
}

namespace {

// Float comparisons as the machine defines them: with a NaN operand "less",
// "less or equal" and "equal" hold, the other three do not.
bool LessF(float a, float b) { return !(a >= b); }
bool GreaterF(float a, float b) { return a > b; }
bool LessEqualF(float a, float b) { return !(a > b); }
bool GreaterEqualF(float a, float b) { return a >= b; }
bool NotEqualF(float a, float b) { return a < b || a > b; }
bool EqualF(float a, float b) { return !(a < b || a > b); }

// Signed division truncating toward zero. Division by zero gives 0, and
// -2147483648 / -1 wraps to -2147483648 (the dividend), so no division
// ever traps.
int32_t DivideInt(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
  return a / b;
}

// Truncation toward zero. NaN, infinities and values outside the int32
// range give -2147483648, the processor's "integer indefinite".
int32_t TruncateToInt(float value) {
  const double d = value;
  return d > -2147483649.0 && d < 2147483648.0 ? static_cast<int32_t>(d) : INT32_MIN;
}


float LoadF(const void* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}

int32_t LoadI(const void* p) {
  int32_t i;
  std::memcpy(&i, p, 4);
  return i;
}

uint32_t LoadU(const void* p) {
  uint32_t u;
  std::memcpy(&u, p, 4);
  return u;
}

void StoreF(void* p, float f) { std::memcpy(p, &f, 4); }
void StoreU(void* p, uint32_t u) { std::memcpy(p, &u, 4); }

TCell& CellOf(void* p) { return *static_cast<TCell*>(p); }
const TCell& CellOf(const void* p) { return *static_cast<const TCell*>(p); }

// The general way for one index, when ArrayCellInBlock says no: it makes
// the block on first use, and gives null for a cell outside it. Out of line
// so that the steps stay short.
[[gnu::noinline]] uint32_t* ArrayCellSlowly(TDefineArray& array, uint32_t index) {
  TCell cell;
  cell.U = index;
  return ArrayElementAddress(array, &cell, 1);
}

// Where a write to the cell goes: writes outside the block are discarded.
uint32_t* WritableCell(uint32_t* cell) { return cell ? cell : &ExpressionMachine.DiscardedCell; }

}  // namespace

// The steps come from checked code (expr/translate.h): every cell they name
// lies inside ValueStack, every store goes to storage wide enough, and the
// run ends at a return. Dispatch is threaded (each step jumps straight to
// the next one's code) where the compiler has labels as values, and a
// switch in a loop elsewhere (or with VANU_SWITCH_DISPATCH defined); the
// steps' code is written once for both.
#if defined(__GNUC__) && !defined(VANU_SWITCH_DISPATCH)
#define VANU_THREADED_DISPATCH
#endif
// Only a jump back can make a loop, so only those test the interrupt flag:
// one compare and, going back, one relaxed load. Code has no component of
// its own; the list element that runs it names it.
#define VANU_JUMP_CHECK(target)                                          \
  if (first + (target) <= s && InterruptRequested()) [[unlikely]]        \
    AnswerInterrupt(RunningListElement())
void ExecuteCompiledCode(const TCompiledCode& code) {
  TCell* const stack = ExpressionMachine.ValueStack;
  const TStep* const first = code.Steps.data();
  const TStep* s = first;
  stack[0].U = StopMarker;
#ifdef VANU_THREADED_DISPATCH
  static const void* const labels[] = {
#define VANU_STEP_LABEL(name) &&step##name,
      VANU_STEPS(VANU_STEP_LABEL)
#undef VANU_STEP_LABEL
  };
  static_assert(sizeof labels / sizeof labels[0] == StepOpCount);
#define VANU_STEP(name) step##name:
#define VANU_NEXT() goto* labels[(++s)->Op]
#define VANU_JUMP(target) \
  {                       \
    VANU_JUMP_CHECK(target); \
    s = first + (target); \
    goto* labels[s->Op];  \
  }
  goto* labels[s->Op];
#else
#define VANU_STEP(name) case st##name:
#define VANU_NEXT() \
  {                 \
    ++s;            \
    continue;       \
  }
#define VANU_JUMP(target) \
  {                       \
    VANU_JUMP_CHECK(target); \
    s = first + (target); \
    continue;             \
  }
  for (;;) switch (s->Op) {
#endif
  VANU_STEP(Move4) {
    std::memcpy(s->Dst, s->A, 4);
    VANU_NEXT();
  }
  VANU_STEP(Move8) {
    CellOf(s->Dst) = CellOf(s->A);
    VANU_NEXT();
  }
  VANU_STEP(Load1) {
    StoreU(s->Dst, *static_cast<const uint8_t*>(s->A));
    VANU_NEXT();
  }
  VANU_STEP(SetAddress) {
    CellOf(s->Dst).P = const_cast<void*>(s->A);
    VANU_NEXT();
  }
  VANU_STEP(Store1) {
    *static_cast<uint8_t*>(s->Dst) = static_cast<uint8_t>(LoadU(s->A));
    VANU_NEXT();
  }
  VANU_STEP(StoreThrough4) {
    std::memcpy(CellOf(s->Dst).P, s->A, 4);
    VANU_NEXT();
  }
  VANU_STEP(StoreThrough1) {
    *static_cast<uint8_t*>(CellOf(s->Dst).P) = static_cast<uint8_t>(LoadU(s->A));
    VANU_NEXT();
  }
  VANU_STEP(AddF) {
    StoreF(s->Dst, AddLeftFirst(LoadF(s->A), LoadF(s->B)));
    VANU_NEXT();
  }
  VANU_STEP(SubF) {
    StoreF(s->Dst, LoadF(s->A) - LoadF(s->B));
    VANU_NEXT();
  }
  VANU_STEP(MulF) {
    StoreF(s->Dst, MultiplyLeftFirst(LoadF(s->A), LoadF(s->B)));
    VANU_NEXT();
  }
  VANU_STEP(DivF) {
    StoreF(s->Dst, LoadF(s->A) / LoadF(s->B));
    VANU_NEXT();
  }
  // Integer arithmetic wraps: unsigned operations give the low 32 bits.
  VANU_STEP(AddI) {
    StoreU(s->Dst, LoadU(s->A) + LoadU(s->B));
    VANU_NEXT();
  }
  VANU_STEP(SubI) {
    StoreU(s->Dst, LoadU(s->A) - LoadU(s->B));
    VANU_NEXT();
  }
  VANU_STEP(MulI) {
    StoreU(s->Dst, LoadU(s->A) * LoadU(s->B));
    VANU_NEXT();
  }
  VANU_STEP(DivI) {
    StoreU(s->Dst, static_cast<uint32_t>(DivideInt(LoadI(s->A), LoadI(s->B))));
    VANU_NEXT();
  }
  VANU_STEP(FloatToInt) {
    StoreU(s->Dst, static_cast<uint32_t>(TruncateToInt(LoadF(s->A))));
    VANU_NEXT();
  }
  VANU_STEP(IntToFloat) {
    StoreF(s->Dst, static_cast<float>(LoadI(s->A)));
    VANU_NEXT();
  }
  VANU_STEP(Jump) { VANU_JUMP(s->Target); }
#define VANU_COMPARE_JUMP(name, condition) \
  VANU_STEP(name) {                        \
    if (condition) VANU_JUMP(s->Target);   \
    VANU_NEXT();                           \
  }
  VANU_COMPARE_JUMP(JumpIfLessF, LessF(LoadF(s->A), LoadF(s->B)))
  VANU_COMPARE_JUMP(JumpIfGreaterF, GreaterF(LoadF(s->A), LoadF(s->B)))
  VANU_COMPARE_JUMP(JumpIfLessEqualF, LessEqualF(LoadF(s->A), LoadF(s->B)))
  VANU_COMPARE_JUMP(JumpIfGreaterEqualF, GreaterEqualF(LoadF(s->A), LoadF(s->B)))
  VANU_COMPARE_JUMP(JumpIfNotEqualF, NotEqualF(LoadF(s->A), LoadF(s->B)))
  VANU_COMPARE_JUMP(JumpIfEqualF, EqualF(LoadF(s->A), LoadF(s->B)))
  VANU_COMPARE_JUMP(JumpIfLessI, LoadI(s->A) < LoadI(s->B))
  VANU_COMPARE_JUMP(JumpIfGreaterI, LoadI(s->A) > LoadI(s->B))
  VANU_COMPARE_JUMP(JumpIfLessEqualI, LoadI(s->A) <= LoadI(s->B))
  VANU_COMPARE_JUMP(JumpIfGreaterEqualI, LoadI(s->A) >= LoadI(s->B))
  VANU_COMPARE_JUMP(JumpIfNotEqualI, LoadI(s->A) != LoadI(s->B))
  VANU_COMPARE_JUMP(JumpIfEqualI, LoadI(s->A) == LoadI(s->B))
#undef VANU_COMPARE_JUMP
  // One dispatch less per pass of a counted loop: the step after this one
  // is the compare-and-jump, which also stays a step of its own for jumps
  // that land on it.
#define VANU_ADD_THEN_COMPARE_JUMP(name, compare)          \
  VANU_STEP(AddIThen##name) {                              \
    StoreU(s->Dst, LoadU(s->A) + LoadU(s->B));             \
    ++s;                                                   \
    if (LoadI(s->A) compare LoadI(s->B)) VANU_JUMP(s->Target); \
    VANU_NEXT();                                           \
  }
  VANU_ADD_THEN_COMPARE_JUMP(JumpIfLessI, <)
  VANU_ADD_THEN_COMPARE_JUMP(JumpIfGreaterI, >)
  VANU_ADD_THEN_COMPARE_JUMP(JumpIfLessEqualI, <=)
  VANU_ADD_THEN_COMPARE_JUMP(JumpIfGreaterEqualI, >=)
  VANU_ADD_THEN_COMPARE_JUMP(JumpIfNotEqualI, !=)
  VANU_ADD_THEN_COMPARE_JUMP(JumpIfEqualI, ==)
#undef VANU_ADD_THEN_COMPARE_JUMP
  VANU_STEP(Call) {
    const TBuiltinFunction& f = *static_cast<const TBuiltinFunction*>(s->B);
    const TCell result = f.Run(&CellOf(s->A));
    if (f.HasResult) CellOf(s->Dst) = result;
    VANU_NEXT();
  }
  VANU_STEP(ArrayRead) {
    auto& array = *static_cast<TDefineArray*>(const_cast<void*>(s->B));
    const uint32_t* cell = ArrayElementAddress(array, &CellOf(s->A), s->Target);
    StoreU(s->Dst, cell ? *cell : 0);  // outside the block reads 0
    VANU_NEXT();
  }
  VANU_STEP(ArrayWrite) {
    auto& array = *static_cast<TDefineArray*>(const_cast<void*>(s->B));
    uint32_t* cell = ArrayElementAddress(array, &CellOf(s->A), s->Target);
    CellOf(s->Dst).P = WritableCell(cell);
    VANU_NEXT();
  }
  // One index: the common case inline (ArrayCellInBlock), the rest out of
  // line, with the same outcome as the general steps above.
  VANU_STEP(ArrayRead1) {
    auto& array = *static_cast<TDefineArray*>(const_cast<void*>(s->B));
    const uint32_t index = LoadU(s->A);
    const uint32_t* cell = ArrayCellInBlock(array, index);
    if (!cell) [[unlikely]] cell = ArrayCellSlowly(array, index);
    StoreU(s->Dst, cell ? *cell : 0);  // outside the block reads 0
    VANU_NEXT();
  }
  VANU_STEP(ArrayAddress1) {
    auto& array = *static_cast<TDefineArray*>(const_cast<void*>(s->B));
    const uint32_t index = LoadU(s->A);
    uint32_t* cell = ArrayCellInBlock(array, index);
    if (!cell) [[unlikely]] cell = WritableCell(ArrayCellSlowly(array, index));
    CellOf(s->Dst).P = cell;
    VANU_NEXT();
  }
  VANU_STEP(ArrayStore1) {
    auto& array = *static_cast<TDefineArray*>(s->Dst);
    const uint32_t index = LoadU(s->A);
    uint32_t* cell = ArrayCellInBlock(array, index);
    if (!cell) [[unlikely]] cell = WritableCell(ArrayCellSlowly(array, index));
    std::memcpy(cell, s->B, 4);
    VANU_NEXT();
  }
  VANU_STEP(Return) {
    if (s->Flags & ReturnPushesResult) CellOf(s->Dst) = CellOf(s->A);
    if (s->Flags & ReturnSetsResult) ExpressionMachine.ExpressionResult = stack[0];
    ExpressionMachine.StackTop = s->Target;
    return;
  }
#ifndef VANU_THREADED_DISPATCH
  default:
    VANU_UNREACHABLE();
  }
#endif
#undef VANU_STEP
#undef VANU_NEXT
#undef VANU_JUMP
#undef VANU_JUMP_CHECK
}

void ExecuteCode(TJComponentList* code) {
  if (code->Count == 0) return;
  ExecuteCompiledCode(CompiledCode(code));
}

}  // namespace vanu
