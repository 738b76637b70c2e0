#include "expr/machine.h"

#include <cstring>

#include "expr/builtins.h"
#include "expr/compile.h"
#include "expr/variables.h"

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

}  // namespace

// The check (expr/code_check.h) guarantees that every stack access below
// stays inside ValueStack, every store goes through an address of storage
// wide enough, and the run ends at a return. The state lives in locals so
// that it stays in registers: top is the next free cell, frame is local 0
// of the current frame.
void ExecuteCompiledCode(const TCompiledCode& code) {
  TCell* const stack = ExpressionMachine.ValueStack;
  const TInstruction* const first = code.Instructions.data();
  const TInstruction* pc = first;
  TCell* top = stack;
  TCell* frame = stack;
  (top++)->U = StopMarker;
  for (;;) {
    const TInstruction& in = *pc++;
    switch (in.Op) {
      case opNop:
        break;
      case opPush:
        (top++)->U = in.B.Bits;
        break;
      case opAddF:
        --top;
        top[-1].F = top[-1].F + top[0].F;
        break;
      case opSubF:
        --top;
        top[-1].F = top[-1].F - top[0].F;
        break;
      case opMulF:
        --top;
        top[-1].F = top[-1].F * top[0].F;
        break;
      case opDivF:
        --top;
        top[-1].F = top[-1].F / top[0].F;
        break;
      // Integer arithmetic wraps: unsigned operations give the low 32 bits.
      case opAddI:
        --top;
        top[-1].U = top[-1].U + top[0].U;
        break;
      case opSubI:
        --top;
        top[-1].U = top[-1].U - top[0].U;
        break;
      case opMulI:
        --top;
        top[-1].U = top[-1].U * top[0].U;
        break;
      case opDivI:
        --top;
        top[-1].I = DivideInt(top[-1].I, top[0].I);
        break;
      case opPushZero2:
        --top;
        top[-1].U = 0;
        break;
      case opLoad4:
        std::memcpy(&(top++)->U, in.B.Address, 4);
        break;
      case opLoad1:
        (top++)->U = *static_cast<const uint8_t*>(in.B.Address);
        break;
      case opPushAddress4:
      case opPushAddress1:
        (top++)->P = in.B.Address;
        break;
      case opStore4:
        top -= 2;
        std::memcpy(top[0].P, &top[1].U, 4);
        break;
      case opStore1:
        top -= 2;
        *static_cast<uint8_t*>(top[0].P) = static_cast<uint8_t>(top[1].U);
        break;
      case opFloatToInt:
        top[-1].I = TruncateToInt(top[-1].F);
        break;
      case opIntToFloat:
        top[-1].F = static_cast<float>(top[-1].I);
        break;
      case opJump:
        pc = first + in.A;
        break;
#define VANU_COMPARE_JUMP(op, condition) \
  case op:                               \
    top -= 2;                            \
    if (condition) pc = first + in.A;    \
    break;
        VANU_COMPARE_JUMP(opJumpIfLessF, LessF(top[0].F, top[1].F))
        VANU_COMPARE_JUMP(opJumpIfGreaterF, GreaterF(top[0].F, top[1].F))
        VANU_COMPARE_JUMP(opJumpIfLessEqualF, LessEqualF(top[0].F, top[1].F))
        VANU_COMPARE_JUMP(opJumpIfGreaterEqualF, GreaterEqualF(top[0].F, top[1].F))
        VANU_COMPARE_JUMP(opJumpIfNotEqualF, NotEqualF(top[0].F, top[1].F))
        VANU_COMPARE_JUMP(opJumpIfEqualF, EqualF(top[0].F, top[1].F))
        VANU_COMPARE_JUMP(opJumpIfLessI, top[0].I < top[1].I)
        VANU_COMPARE_JUMP(opJumpIfGreaterI, top[0].I > top[1].I)
        VANU_COMPARE_JUMP(opJumpIfLessEqualI, top[0].I <= top[1].I)
        VANU_COMPARE_JUMP(opJumpIfGreaterEqualI, top[0].I >= top[1].I)
        VANU_COMPARE_JUMP(opJumpIfNotEqualI, top[0].I != top[1].I)
        VANU_COMPARE_JUMP(opJumpIfEqualI, top[0].I == top[1].I)
#undef VANU_COMPARE_JUMP
      case opJumpDrop2:
        top -= 2;
        pc = first + in.A;
        break;
      case opCall: {
        const TBuiltinFunction& f = BuiltinFunctions[in.A];
        top -= f.ArgCount;
        const TCell result = f.Run(top);
        if (f.HasResult) *top++ = result;
        break;
      }
      case opArrayRead: {
        top -= in.A;
        const uint32_t* cell = ArrayElementAddress(*in.B.Array, top, in.A);
        (top++)->U = cell ? *cell : 0;  // outside the block reads 0
        break;
      }
      case opArrayWrite: {
        top -= in.A;
        uint32_t* cell = ArrayElementAddress(*in.B.Array, top, in.A);
        (top++)->P = cell ? cell : &ExpressionMachine.DiscardedCell;
        break;
      }
      case opFrame:
        (top++)->I = static_cast<int32_t>(frame - stack);
        frame = top;
        top += in.A;
        break;
      case opLoadLocal:
        *top++ = frame[in.A];
        break;
      case opStoreLocal:
        frame[in.A] = *--top;
        break;
      case opReturn: {
        // The return position popped is always the stop marker (no
        // instruction pushes another), so every return ends the run and
        // the caller's frame base, popped with the frame, is not needed.
        TCell result{};
        if (in.Flags & ReturnHasResult) result = frame[0];
        if (in.Flags & ReturnHasFrame) top = frame - 1;
        --top;
        top -= in.A;
        if (in.Flags & ReturnHasResult) *top++ = result;
        if (top - stack == 1) ExpressionMachine.ExpressionResult = *--top;
        ExpressionMachine.StackTop = static_cast<int32_t>(top - stack);
        return;
      }
      default:
        // Decoding makes no other opcode; saying so drops the range check
        // from the dispatch.
        __builtin_unreachable();
    }
  }
}

void ExecuteCode(TJComponentList* code) {
  if (code->Count == 0) return;
  ExecuteCompiledCode(CompiledCode(code));
}

}  // namespace vanu
