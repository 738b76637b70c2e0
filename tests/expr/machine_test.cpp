/*
 * Checks the expression machine against hand-built instruction lists: each test assembles code
 * with TCodeBuilder and runs it through the fixture's Evaluate, RunFresh or Run, then compares the
 * result cell bit for bit. Operands are usually pushed by their raw bits with Int, so float and
 * integer cases share one push path and differ only in the operation chosen. Jumps, conversions
 * and arithmetic are checked at their edges: NaN, infinities, wrapping integers and values a float
 * cannot hold exactly.
 */
#include <cstring>
#include <limits>

#include "expr/compile.h"
#include "expr/expr_fixture.h"

namespace vanu::test {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

class Machine : public ExprTest {
 protected:
  // Runs "if a <condition> b then 1 else 0" in the compiled if/else form
  // and returns whether the jump was taken.
  bool JumpTaken(uint8_t condition, bool intCompare, TCell a, TCell b) {
    // The conditional jump skips two instructions, Float(0) and the jump after it, and lands on
    // Float(1). When it is not taken, Float(0) is left and the unconditional jump steps over
    // Float(1).
    TCell r = Evaluate([&](TCodeBuilder& c) {
      c.Int(a.I).Int(b.I).Jump(condition, 2, intCompare);  // taken: to Float(1)
      c.Float(0).Jump(0, 1);                               // over the taken branch
      c.Float(1);
    });
    return r.F == 1.0f;
  }
};

// A run that leaves no value must not overwrite ExpressionResult, so 4.5 from the first run
// survives both an empty list and an assignment-only list. The machine's stack must also end
// empty.
TEST_F(Machine, EmptyListAndValuelessCodeKeepThePreviousResult) {
  Evaluate([](TCodeBuilder& c) { c.Float(4.5f); });
  ASSERT_EQ(Result().F, 4.5f);
  Run();  // empty
  EXPECT_EQ(Result().F, 4.5f);
  TDefineVariable* v = Variable();
  // Pushes the address of v->Value, then 2.0, and stores four bytes there. Return is given no
  // result, so nothing reaches ExpressionResult.
  Code().Ptr(RefTo(v, "Value")).Float(2).Assign4().Return();
  Run();
  EXPECT_EQ(v->Value, 2.0f);
  EXPECT_EQ(Result().F, 4.5f);
  EXPECT_EQ(ExpressionMachine.StackTop, 0);
}

struct TBinaryCase {
  bool Integer;
  uint8_t Operation;
  TCell A, B;
  uint32_t Expected;  // bits of the result
};

// Cells are built here but pushed with Int(x.I), so a float operand travels as its bit pattern.
TCell F(float f) { return TCell{.F = f}; }
TCell I(int32_t i) { return TCell{.I = i}; }

// Integer cases expect wrapping two's-complement results, not traps. INT32_MAX with 1 gives
// INT32_MIN, and a zero divisor gives 0 rather than a fault. F(16777217) already holds 16777216,
// because a float cannot represent the odd value.
TEST_F(Machine, BinaryOperationsTakeTheLeftOperandFirst) {
  const TBinaryCase cases[] = {
      {false, 1, F(10), F(3), Bits(7)},
      {false, 3, F(1), F(0), Bits(Inf)},
      {false, 2, F(16777217), F(1), Bits(16777216)},
      {false, 9, F(5), F(6), 0},
      {true, 3, I(7), I(-2), uint32_t(-3)},
      {true, 1, I(3), I(10), uint32_t(-7)},
      {true, 0, I(INT32_MAX), I(1), uint32_t(INT32_MIN)},
      {true, 2, I(65536), I(65537), 65536},
      {true, 3, I(5), I(0), 0},
      {true, 3, I(INT32_MIN), I(-1), uint32_t(INT32_MIN)},
      {true, 200, I(5), I(6), 0},
  };
  for (const TBinaryCase& t : cases) {
    TCell r = Evaluate([&](TCodeBuilder& c) {
      c.Int(t.A.I).Int(t.B.I);
      t.Integer ? c.OpI(t.Operation) : c.OpF(t.Operation);
    });
    EXPECT_EQ(r.U, t.Expected) << "integer " << t.Integer << " op " << int(t.Operation) << " of " << t.A.I << ", "
                               << t.B.I;
  }
}

// 2147483520.0f is the largest float below 2^31 and converts exactly. 3e9, NaN and -Inf are all
// outside the int range and give INT32_MIN.
TEST_F(Machine, ConversionsTruncateAndDefineTheUnrepresentable) {
  struct TCase {
    uint8_t Conversion;
    TCell In;
    uint32_t Expected;
  } cases[] = {
      {0, F(2.7f), 2},
      {0, F(-2.7f), uint32_t(-2)},
      {0, F(-2147483648.0f), uint32_t(INT32_MIN)},
      {0, F(2147483520.0f), 2147483520u},
      {0, F(3e9f), uint32_t(INT32_MIN)},
      {0, F(NaN), uint32_t(INT32_MIN)},
      {0, F(-Inf), uint32_t(INT32_MIN)},
      {1, I(-3), Bits(-3.0f)},
      {1, I(16777217), Bits(16777216.0f)},
      {7, F(2.7f), Bits(2.7f)},  // unknown conversion: the cell stays
  };
  for (const auto& t : cases) {
    TCell r = Evaluate([&](TCodeBuilder& c) { c.Int(t.In.I).Convert(t.Conversion); });
    EXPECT_EQ(r.U, t.Expected) << "conversion " << int(t.Conversion) << " of bits " << t.In.U;
  }
}

// Float compares differ in whether a NaN pair counts as taken, so each float condition is tried
// with a NaN operand. -0.0 and 0 compare as equal floats.
TEST_F(Machine, JumpConditionsWithTheNaNRules) {
  struct TCase {
    uint8_t Condition;
    bool Int;
    TCell A, B;
    bool Taken;
  } cases[] = {
      {1, false, F(1), F(2), true},     {1, false, F(2), F(2), false},   {2, false, F(3), F(2), true},
      {3, false, F(2), F(2), true},     {4, false, F(1), F(2), false},   {5, false, F(1), F(2), true},
      {6, false, F(-0.0f), F(0), true}, {1, false, F(NaN), F(1), true},  {2, false, F(NaN), F(1), false},
      {3, false, F(1), F(NaN), true},   {4, false, F(NaN), F(1), false}, {5, false, F(NaN), F(NaN), false},
      {6, false, F(NaN), F(1), true},   {7, false, F(1), F(2), true},    {255, true, I(1), I(2), true},
      // -2147483648 is -0.0 as a float: only the integer compare sees it below 0.
      {1, true, I(INT32_MIN), I(0), true}, {1, false, I(INT32_MIN), I(0), false},
      {2, true, I(-1), I(-2), true},    {6, true, I(5), I(5), true},     {5, true, I(5), I(5), false},
  };
  for (const auto& t : cases)
    EXPECT_EQ(JumpTaken(t.Condition, t.Int, t.A, t.B), t.Taken)
        << "condition " << int(t.Condition) << (t.Int ? " int " : " float ") << t.A.I << ", " << t.B.I;
}

TEST_F(Machine, JumpOffsetsCountFromTheNextInstruction) {
  // Offset 0 continues with the next instruction either way; -1 runs the
  // jump itself again.
  TCell r = Evaluate([](TCodeBuilder& c) { c.Float(1).Float(2).Jump(1, 0).Float(3); });
  // The conditional jump pops both 1 and 2 whether or not it is taken, so only 3 is left as the
  // value.
  EXPECT_EQ(r.F, 3.0f);
  Code().Jump(0, -1).Return();
  // An offset of -1 counts from instruction 1, so the compiled target is instruction 0, the jump
  // itself.
  EXPECT_EQ(CompiledCode(Holder->Code).Instructions[0].A, 0);
}

// Each store writes only as many bytes as its form says. Assign1 of 256 keeps the low byte, so
// Flag becomes 0. Vector index 2 is z, which gets the 7 converted to 7.0, and y stays 0. Byte 0x81
// is loaded zero-extended and stored as four bytes into Color.a.
TEST_F(Machine, AssignmentFormsWriteThroughPropertyReferences) {
  TDefineVariable* x = Variable();
  TDefineVariable* y = Variable();
  TAllKinds* k = Make<TAllKinds>(AllKindsId);
  y->Value = 2.25f;
  y->IntValue = 7;
  k->Byte = 0x81;
  x->Changed = k->Changed = false;
  Code()
      .Ptr(RefTo(x, "Value")).Value(RefTo(y, "Value")).Float(1.5f).OpF(0).Assign4()  // x = y + 1.5
      .Ptr(RefTo(x, "IntValue")).Value(RefTo(y, "Value")).Float(2).OpF(2).Convert(0).Assign4()
      .Ptr(RefTo(k, "Vector", 2)).Value(RefTo(y, "IntValue")).Convert(1).Assign4()
      .Ptr(RefTo(k, "Flag")).Int(256).Assign1()
      .Ptr(RefTo(k, "Color", 3)).Value(RefTo(k, "Byte")).Assign4()
      .Return();
  Run();
  EXPECT_EQ(x->Value, 3.75f);
  EXPECT_EQ(x->IntValue, 4);
  EXPECT_EQ(k->Vector.z, 7.0f);
  EXPECT_EQ(k->Vector.y, 0.0f);
  EXPECT_EQ(k->Flag, 0);
  uint32_t byteValue;
  std::memcpy(&byteValue, &k->Color.a, 4);
  EXPECT_EQ(byteValue, 0x81u);
  EXPECT_FALSE(x->Changed);  // code writes memory and marks nothing
  EXPECT_FALSE(k->Changed);
}

TEST_F(Machine, FramesReachArgumentsSavedStateAndLeftoverLocals) {
  // Local -1 is the saved frame base (0 outside any frame), local -2 the
  // stop marker.
  TCell r = Evaluate([](TCodeBuilder& c) { c.Load(-1); });
  EXPECT_EQ(r.I, 0);
  r = Evaluate([](TCodeBuilder& c) { c.Load(-2); });
  EXPECT_EQ(r.U, StopMarker);
  // Locals are not cleared: a frame sees what the previous run left there.
  RunFresh([](TCodeBuilder& c) { c.Frame(2).Int(42).Store(1).Int(0).Store(0).Jump(0, 0).Return(true, true); });
  r = RunFresh([](TCodeBuilder& c) { c.Frame(2).Load(1).Store(0).Jump(0, 0).Return(true, true); });
  EXPECT_EQ(r.I, 42);
}

TEST_F(Machine, ResultIsTrueUnlessZeroOrNaN) {
  // Only both zeros and NaN count as false; -Inf is true.
  const std::pair<float, bool> cases[] = {{0.0f, false}, {-0.0f, false}, {NaN, false}, {1.0f, true}, {-Inf, true}};
  for (auto [value, truth] : cases) {
    ExpressionMachine.ExpressionResult.F = value;
    EXPECT_EQ(ExpressionResultIsTrue(), truth) << value;
  }
}

}  // namespace
}  // namespace vanu::test
