// The expression machine in its plainest form: one switch over the decoded
// instructions, pushing and popping a stack of its own, as the machine ran
// before it was given a faster form. Tests run code on both and compare.
// Header-only so that the fuzz target can use it too.
#pragma once

#include <cstdint>
#include <cstring>

#include "expr/builtins.h"
#include "expr/machine.h"
#include "expr/opcodes.h"
#include "expr/variables.h"

namespace vanu::test {

struct TReferenceRun {
  TCell Stack[ValueStackSize] = {};
  // How each cell was last written: not in this run, by a push (a value in
  // passing, which the faster form may keep elsewhere), by a local store or
  // as a frame's saved base or the stop marker, or by a push and then
  // reserved by a frame without being stored to (Stale).
  enum TWrite : uint8_t { Untouched, Passing, Local, Stale };
  TWrite Written[ValueStackSize] = {};
  // Whether the code read a stale cell: a local it never stored to, over a
  // value that passed there earlier in the run. The faster form may hold
  // another leftover there, so such runs are not compared.
  bool ReadStale = false;
  int32_t Top = 0;
  bool SetsResult = false;
  TCell Result = {};
};

namespace reference {

inline bool LessF(float a, float b) { return !(a >= b); }
inline bool GreaterF(float a, float b) { return a > b; }
inline bool LessEqualF(float a, float b) { return !(a > b); }
inline bool GreaterEqualF(float a, float b) { return a >= b; }
inline bool NotEqualF(float a, float b) { return a < b || a > b; }
inline bool EqualF(float a, float b) { return !(a < b || a > b); }

// The float operations on this processor (SSE): with a NaN operand the
// result is that NaN made quiet, the left one when both are NaN. The C++
// compiler may swap the operands of + and *, so the rule is spelt out.
inline float Arithmetic(TOpcode op, float a, float b) {
  auto quiet = [](float nan) {
    TCell c{.F = nan};
    c.U |= 0x00400000u;
    return c.F;
  };
  if (a != a) return quiet(a);
  if (b != b) return quiet(b);
  switch (op) {
    case opAddF: return AddLeftFirst(a, b);
    case opSubF: return a - b;
    case opMulF: return MultiplyLeftFirst(a, b);
    default: return a / b;
  }
}

inline int32_t DivideInt(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
  return a / b;
}

inline int32_t TruncateToInt(float value) {
  const double d = value;
  return d > -2147483649.0 && d < 2147483648.0 ? static_cast<int32_t>(d) : INT32_MIN;
}

inline bool Compare(TOpcode op, TCell a, TCell b) {
  switch (op) {
    case opJumpIfLessF: return LessF(a.F, b.F);
    case opJumpIfGreaterF: return GreaterF(a.F, b.F);
    case opJumpIfLessEqualF: return LessEqualF(a.F, b.F);
    case opJumpIfGreaterEqualF: return GreaterEqualF(a.F, b.F);
    case opJumpIfNotEqualF: return NotEqualF(a.F, b.F);
    case opJumpIfEqualF: return EqualF(a.F, b.F);
    case opJumpIfLessI: return a.I < b.I;
    case opJumpIfGreaterI: return a.I > b.I;
    case opJumpIfLessEqualI: return a.I <= b.I;
    case opJumpIfGreaterEqualI: return a.I >= b.I;
    case opJumpIfNotEqualI: return a.I != b.I;
    default: return a.I == b.I;
  }
}

}  // namespace reference

// Runs checked code on r.Stack (which the caller fills with the cells the
// run starts on, and whose Written marks the caller clears). Returns false when more than `budget` instructions would
// run; r then holds a run cut short.
inline bool RunReference(const TCompiledCode& code, TReferenceRun& r, int64_t budget) {
  using namespace reference;
  TCell* const stack = r.Stack;
  int32_t pc = 0, top = 0, frame = 0;
  r.SetsResult = false;
  r.ReadStale = false;
  auto push = [&](TCell c) {
    r.Written[top] = TReferenceRun::Passing;
    stack[top++] = c;
  };
  auto read = [&](int32_t cell) {
    r.ReadStale |= r.Written[cell] == TReferenceRun::Stale;
    return stack[cell];
  };
  auto pop = [&] {
    --top;
    return read(top);
  };
  auto number = [](uint32_t u) { return TCell{.U = u}; };
  push(number(StopMarker));
  r.Written[0] = TReferenceRun::Local;
  for (; budget > 0; --budget) {
    const TInstruction& in = code.Instructions[pc++];
    switch (in.Op) {
      case opNop: break;
      case opPush: {
        TCell c = stack[top];  // the high half stays as it was
        c.U = in.B.Bits;
        push(c);
        break;
      }
      case opAddF: case opSubF: case opMulF: case opDivF:
      case opAddI: case opSubI: case opMulI: case opDivI: case opPushZero2: {
        const TCell b = pop();
        TCell a = pop();
        switch (in.Op) {
          case opAddF: case opSubF: case opMulF: case opDivF: a.F = Arithmetic(in.Op, a.F, b.F); break;
          case opAddI: a.U = a.U + b.U; break;
          case opSubI: a.U = a.U - b.U; break;
          case opMulI: a.U = a.U * b.U; break;
          case opDivI: a.I = DivideInt(a.I, b.I); break;
          default: a.U = 0; break;
        }
        push(a);
        break;
      }
      case opLoad4: {
        TCell c = stack[top];
        std::memcpy(&c.U, in.B.Address, 4);
        push(c);
        break;
      }
      case opLoad1: {
        TCell c = stack[top];
        c.U = *static_cast<const uint8_t*>(in.B.Address);
        push(c);
        break;
      }
      case opPushAddress4:
      case opPushAddress1: push(TCell{.P = in.B.Address}); break;
      case opStore4: {
        const TCell value = pop(), address = pop();
        std::memcpy(address.P, &value.U, 4);
        break;
      }
      case opStore1: {
        const TCell value = pop(), address = pop();
        *static_cast<uint8_t*>(address.P) = static_cast<uint8_t>(value.U);
        break;
      }
      case opFloatToInt: {
        TCell c = pop();
        c.I = TruncateToInt(c.F);
        push(c);
        break;
      }
      case opIntToFloat: {
        TCell c = pop();
        c.F = static_cast<float>(c.I);
        push(c);
        break;
      }
      case opJump: pc = in.A; break;
      case opJumpDrop2:
        top -= 2;
        pc = in.A;
        break;
      case opCall: {
        const TBuiltinFunction& f = BuiltinFunctions[in.A];
        top -= f.ArgCount;
        for (int32_t i = 0; i < f.ArgCount; ++i) read(top + i);
        const TCell result = f.Run(stack + top);
        if (f.HasResult) push(result);
        break;
      }
      case opArrayRead:
      case opArrayWrite: {
        top -= in.A;
        for (int32_t i = 0; i < in.A; ++i) read(top + i);
        uint32_t* cell = ArrayElementAddress(*in.B.Array, stack + top, in.A);
        if (in.Op == opArrayWrite) {
          push(TCell{.P = cell ? cell : &ExpressionMachine.DiscardedCell});
        } else {
          TCell c = stack[top];
          c.U = cell ? *cell : 0;
          push(c);
        }
        break;
      }
      case opFrame: {
        TCell saved = stack[top];
        saved.I = frame;
        push(saved);
        r.Written[top - 1] = TReferenceRun::Local;
        frame = top;
        for (int32_t i = 0; i < in.A; ++i)
          if (r.Written[top + i] == TReferenceRun::Passing) r.Written[top + i] = TReferenceRun::Stale;
        top += in.A;
        break;
      }
      case opLoadLocal: push(read(frame + in.A)); break;
      case opStoreLocal:
        stack[frame + in.A] = pop();
        r.Written[frame + in.A] = TReferenceRun::Local;
        break;
      case opReturn: {
        const TCell result = in.Flags & ReturnHasResult ? read(frame) : TCell{};
        if (in.Flags & ReturnHasFrame) {
          top = frame;
          frame = pop().I;
        }
        pop();  // the stop marker
        top -= in.A;
        if (in.Flags & ReturnHasResult) push(result);
        if (top == 1) {
          r.SetsResult = true;
          r.Result = pop();
        }
        r.Top = top;
        return true;
      }
      default:
        if (in.Op >= opJumpIfLessF && in.Op <= opJumpIfEqualI) {
          const TCell b = pop(), a = pop();
          if (Compare(in.Op, a, b)) pc = in.A;
        }
        break;
    }
  }
  return false;
}

}  // namespace vanu::test
