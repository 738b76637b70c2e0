// The expression language's meaning, checked by compiling source and
// running it on the real machine.
#include <cmath>
#include <cstring>
#include <limits>

#include "expr/builtins.h"
#include "expr_test_support.h"

namespace vanu::test {
namespace {

using Semantics = ExprLanguageTest;

// The generator's state after `draws` draws from state 0.
uint32_t SeedAfterDraws(int draws) {
  uint32_t seed = 0;
  for (int i = 0; i < draws; ++i) seed = seed * 134775813u + 1;
  return seed;
}

TEST_F(Semantics, ArithmeticAndConversionRules) {
  struct TCase {
    const char* Source;
    float Expected;
  } cases[] = {
      {"return 7 / 2;", 3},             // int division truncates
      {"return -7 / 2;", -3},
      {"return 7 / 2.0;", 3.5f},        // mixed promotes to float
      {"return 7 % 3;", 1},
      {"return -7 % 3;", -1},           // the sign follows the left operand
      {"return 7.5 % 2;", 1.5f},
      {"return -7.5 % 2;", -1.5f},
      {"return 1 + 2 * 3 - 4;", 3},
      {"return (1 + 2) * 3;", 9},
      {"return -(2 + 3) * 2;", -10},
      {"return 2147483647 + 1;", -2147483648.0f},  // ints wrap
      {"return 1 < 2;", 1},             // comparisons give 1 or 0
      {"return 2 < 1;", 0},
      {"return 1 < 2 == 1;", 1},
      {"return !0 + !5;", 1},
      {"return 0.5 ? 2 : 3;", 2},
      {"return 0 ? 2 : 3.5;", 3.5f},
      {"return int(2.9) + int(-2.9);", 0},
      {"return float(7) / 2;", 3.5f},
      {"int i = 2.9; return i;", 2},    // assigning a float to an int truncates
      {"int i = -2.9; return i;", -2},
      {"float f = 7; return f / 2;", 3.5f},
      {"int i = 7; i /= 2; return i;", 3},
      {"int i = 7; i *= 1.5; return i;", 10},  // computed in float, then truncated
      {"float f = 5.5; f %= 2; return f;", 1.5f},
      {"int i = 9; i %= 4; i -= 3; i += 10; return i;", 8},
      {"float f = 1; f++; f++; f--; return f;", 2},
  };
  for (const TCase& c : cases) EXPECT_EQ(Evaluate(c.Source), c.Expected) << c.Source;
}

// The same values computed from names rather than constants, so that no
// folding is involved.
TEST_F(Semantics, NamedOperandsGiveTheSameResultsAsConstants) {
  TAllKinds* v = AllKinds("V");
  v->Integer = 7;
  v->Float = 2;
  EXPECT_EQ(Evaluate("return V.Integer / 2;"), 3);
  EXPECT_EQ(Evaluate("return V.Integer / V.Float;"), 3.5f);
  EXPECT_EQ(Evaluate("return V.Integer % 3;"), 1);
  EXPECT_EQ(Evaluate("return -V.Integer % 3;"), -1);
  EXPECT_EQ(Evaluate("return (V.Float + 5.5) % V.Float;"), 1.5f);
  EXPECT_EQ(Evaluate("return -V.Float;"), -2);
  v->Float = 0;
  EXPECT_TRUE(std::signbit(Evaluate("return -V.Float;")));  // negation, not 0 - x
  v->Float = std::numeric_limits<float>::quiet_NaN();
  // The machine's rule for NaN: <, <= and == hold, the others do not.
  EXPECT_EQ(Evaluate("return V.Float < 1;"), 1);
  EXPECT_EQ(Evaluate("return V.Float >= 1;"), 0);
  EXPECT_EQ(Evaluate("return V.Float == 1;"), 1);
  EXPECT_EQ(Evaluate("return V.Float != 1;"), 0);
  EXPECT_EQ(Evaluate("if (V.Float) return 1; return 0;"), 0);  // NaN is false
  EXPECT_EQ(Evaluate("return !V.Float;"), 1);
}

// Chains of one precedence level are compiled in one loop; each step
// converts and folds as a pair would. Named operands (nothing folds) and
// constants (everything folds, or a leading part does) agree.
TEST_F(Semantics, ChainsGoLeftToRight) {
  TAllKinds* v = AllKinds("V");
  v->Integer = 7;
  v->Float = 2;
  struct TCase {
    const char* Named;
    const char* Constant;
    float Expected;
  } cases[] = {
      {"return V.Integer - 2 - 3 + V.Float * 2 * 3 / 4;", "return 7 - 2 - 3 + 2.0 * 2 * 3 / 4;", 5},
      {"return V.Integer % 4 % 2 + V.Float % 1.5 % 0.25;", "return 7 % 4 % 2 + 2.0 % 1.5 % 0.25;", 1},
      {"return 1 < V.Integer < 2 == 1;", "return 1 < 7 < 2 == 1;", 1},
      {"return V.Float + V.Integer < 10 < 2 + V.Integer * 1.5;", "return 2.0 + 7 < 10 < 2 + 7 * 1.5;", 1},
      {"return V.Integer && V.Float && !0 || 0 || V.Integer;", "return 7 && 2.0 && !0 || 0 || 7;", 1},
      {"return 2 + 3 + V.Integer % 5 * 2;", "return 2 + 3 + 7 % 5 * 2;", 9},
      {"return 10 % 4 % V.Integer;", "return 10 % 4 % 7;", 2},
      {"return V.Integer / 2 % 2 * 3.5;", "return 7 / 2 % 2 * 3.5;", 3.5f},
      {"return 1 / 0 + V.Integer - 7;", "return 1 / 0 + 7 - 7;", Evaluate("return 1 / 0;")},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Evaluate(c.Named), c.Expected) << c.Named;
    EXPECT_EQ(Evaluate(c.Constant), c.Expected) << c.Constant;
  }
}

TEST_F(Semantics, ConditionsReturnOneOrZeroAsFloats) {
  TAllKinds* v = AllKinds("V");
  v->Float = 3;
  Run("return V.Float > 2;");
  EXPECT_EQ(ExpressionMachine.ExpressionResult.U, 0x3F800000u);  // 1.0f
  Run("return V.Float < 2 && V.Float > 0;");
  EXPECT_EQ(ExpressionMachine.ExpressionResult.U, 0u);  // 0.0f
  // Code that is one expression, without a semicolon, returns its value.
  EXPECT_EQ(Evaluate("V.Float == 3"), 1);
  EXPECT_EQ(Evaluate("  sqrt(V.Float + 13) // the whole code\n"), 4);
}

TEST_F(Semantics, CodeWithoutReturnLeavesTheResultAlone) {
  TAllKinds* v = AllKinds("V");
  ExpressionMachine.ExpressionResult.F = 42;
  Run("V.Float = 1; int i = 3; V.Integer = i;");
  EXPECT_EQ(ExpressionMachine.ExpressionResult.F, 42);
  EXPECT_EQ(v->Integer, 3);
}

// Each side effect is a call of random01, which advances the seed: the
// seed afterwards shows how many calls ran.
TEST_F(Semantics, LogicalOperatorsShortCircuit) {
  struct TCase {
    const char* Source;
    float Expected;
    int Draws;
  } cases[] = {
      {"return 0 && random01() < 2;", 0, 0},
      {"return 1 && random01() < 2;", 1, 1},
      {"return 1 || random01() < 2;", 1, 0},
      {"return 0 || random01() < 2;", 1, 1},
      {"return random01() > 2 && random01() < 2;", 0, 1},
      {"return random01() < 2 || random01() < 2;", 1, 1},
      {"return !(random01() > 2 || random01() > 2);", 1, 2},
      {"if (random01() > 2 && random01() > 2) return 1; return 0;", 0, 1},
      {"return random01() < 2 ? 5 : random01();", 5, 1},
  };
  for (const TCase& c : cases) {
    RandomSeed = 0;
    EXPECT_EQ(Evaluate(c.Source), c.Expected) << c.Source;
    EXPECT_EQ(RandomSeed, SeedAfterDraws(c.Draws)) << c.Source;
  }
}

TEST_F(Semantics, LoopsWithBreakAndContinue) {
  struct TCase {
    const char* Source;
    float Expected;
  } cases[] = {
      {"int s = 0; for (int i = 0; i < 10; i++) s += i; return s;", 45},
      {"int s = 0; int i = 0; while (i < 10) { i++; if (i % 2 == 0) continue; s += i; } return s;", 25},
      {"int s = 0; for (int i = 0; ; i++) { if (i == 5) break; s += i; } return s;", 10},
      {"int s = 0; while (1) { s++; if (s >= 7) break; } return s;", 7},
      // continue in a for loop runs the step
      {"int s = 0; for (int i = 0; i < 5; i++) { if (i == 2) continue; s += 1; } return s;", 4},
      // break leaves the inner loop only
      {"int s = 0; for (int i = 0; i < 3; i++) for (int j = 0; j < 10; j++) { if (j == 2) break; s++; } return s;", 6},
      {"int n = 0; while (n < 0) n++; return n;", 0},
      {"float x = 1; while (x < 1000) x *= 2; return x;", 1024},
  };
  for (const TCase& c : cases) EXPECT_EQ(Evaluate(c.Source), c.Expected) << c.Source;
}

TEST_F(Semantics, LocalsAreScopedAndStartAtZero) {
  // An earlier run leaves values in the frame's cells; a local declared
  // without a value must not see them.
  Evaluate("float a = 111; float b = 222; return a + b;");
  EXPECT_EQ(Evaluate("float a; int b; return a + b;"), 0);
  EXPECT_EQ(Evaluate("int x = 1; { int x = 5; x++; } return x;"), 1);
  EXPECT_EQ(Evaluate("int x = 1; { int y = x + 1; x = y * 10; } { int z = 3; x += z; } return x;"), 23);
  EXPECT_EQ(Evaluate("float t = 0.5, u = t * 4; return u;"), 2);
}

TEST_F(Semantics, PropertiesOfEveryNumericKind) {
  TAllKinds* v = AllKinds("V");
  v->Vector = {1, 2, 3};
  v->Color = {0.25f, 0.5f, 0.75f, 1};
  v->Rect = {10, 20, 30, 40};
  v->Byte = 200;
  v->Flag = 255;
  Run(R"(
    V.Float = V.Vector.y + V.Color.b;   // 2.75
    V.Vector.z = V.Rect.Bottom - V.Rect.Left;
    V.Color.a = 0.5;
    V.Scalar = 0.25;
    V.Integer = V.Byte + 1;             // bytes read as ints
    V.Byte = 300;                       // the low byte is stored
    V.Flag = !V.Flag;
    V.Rect.Top += 1;
  )");
  EXPECT_EQ(v->Float, 2.75f);
  EXPECT_EQ(v->Vector.z, 30);
  EXPECT_EQ(v->Vector.x, 1);  // the other elements are untouched
  EXPECT_EQ(v->Color.a, 0.5f);
  EXPECT_EQ(v->Scalar, 0.25f);
  EXPECT_EQ(v->Integer, 201);
  EXPECT_EQ(v->Byte, 44);
  EXPECT_EQ(v->Flag, 0);
  EXPECT_EQ(v->Rect.Top, 21);
  EXPECT_EQ(v->Rect.Right, 30);
}

TEST_F(Semantics, VariablesStandForTheirValue) {
  auto* score = Named<TDefineVariable>("Score", 73);
  score->ValueKind = 1;
  auto* speed = Named<TDefineVariable>("Speed", 73);
  Run("Score += 10; Score++; Speed = Score / 4.0;");
  EXPECT_EQ(score->IntValue, 11);
  EXPECT_EQ(score->Value, 0);
  EXPECT_EQ(speed->Value, 2.75f);
  Run("Speed.IntValue = 3;");  // the other value by its property
  EXPECT_EQ(speed->IntValue, 3);
}

TEST_F(Semantics, ArraysOfOneTwoAndThreeDimensions) {
  TDefineArray* line = Array("Line", 1, 5);
  TDefineArray* grid = Array("Grid", 0, 6, 4);
  TDefineArray* cube = Array("Cube", 1, 2, 3, 4);
  Run(R"(
    for (int i = 0; i < 5; i++) Line[i] = i * i;
    Grid[2, 3] = 1.5;
    Grid[2, 3] *= 3;
    Cube[1, 2, 3] = 23;
    Line[Line[2] - 1] += 100;   // an index computed from the array itself
  )");
  const uint32_t* cells = ArrayData(*line);
  EXPECT_EQ(cells[1], 1u);
  EXPECT_EQ(cells[3], 109u);
  EXPECT_EQ(cells[4], 16u);
  float cell = 0;
  std::memcpy(&cell, ArrayData(*grid) + 2 * 4 + 3, 4);
  EXPECT_EQ(cell, 4.5f);
  EXPECT_EQ(ArrayData(*cube)[23], 23u);
  EXPECT_EQ(Evaluate("return Line[4] + Grid[2, 3] + Cube[1, 2, 3];"), 16 + 4.5f + 23);
}

// An index with a side effect runs once even where the cell is read and
// written (compound assignment): the drawn values would differ otherwise.
TEST_F(Semantics, CompoundAssignmentEvaluatesIndicesOnce) {
  TDefineArray* a = Array("A", 0, 4);
  RandomSeed = 7;
  Run("A[int(random01() * 4)] += 1;");
  int ones = 0;
  for (int i = 0; i < 4; ++i) {
    float cell = 0;
    std::memcpy(&cell, ArrayData(*a) + i, 4);
    ones += cell == 1.0f;
  }
  EXPECT_EQ(ones, 1);
}

TEST_F(Semantics, BuiltinFunctionsByNameAndType) {
  EXPECT_EQ(Evaluate("return sqrt(16) + abs(-2);"), 6);
  EXPECT_EQ(Evaluate("return round(2.5) / 2;"), 1);  // round gives an int: int division
  EXPECT_EQ(Evaluate("return clamp(5, 0, 1) + pow(2, 3);"), 9);
  EXPECT_EQ(Evaluate("return joyPov(0);"), -1);
  EXPECT_EQ(Evaluate("return joyButton(0, 1) + joyAxis(0, 0);"), 0);
  EXPECT_EQ(Evaluate("float a = atan2(1, 0); return a;"), static_cast<float>(std::atan2(1.0, 0.0)));
  EXPECT_EQ(Evaluate("setRandomSeed(-1); return setRandomSeed(7);"), -1);  // a dropped result
  int quits = 0;
  static int* counter = nullptr;
  counter = &quits;
  SetQuitHandler([] { ++*counter; });
  Run("if (1 < 2) quit();");
  SetQuitHandler(nullptr);
  EXPECT_EQ(quits, 1);
}

TEST_F(Semantics, LibraryFunctionsAreInlined) {
  auto* counter = Named<TDefineVariable>("Counter", 73);
  AddLibrary(R"(
    float lerp(float a, float b, float t) { return a + (b - a) * t; }
    int sign(float x) { if (x < 0) return -1; if (x > 0) return 1; return 0; }
    float twice(float x) { float y = lerp(0, x, 2); return y; }
    void bump(int by) { Counter.IntValue += by; }
  )");
  EXPECT_EQ(Evaluate("return lerp(10, 20, 0.25);"), 12.5f);
  EXPECT_EQ(Evaluate("return sign(-3) * 100 + sign(0) * 10 + sign(2);"), -99);
  EXPECT_EQ(Evaluate("float x = 4; return twice(x) + x;"), 12);  // the caller's x is untouched
  Run("bump(2); for (int i = 0; i < 3; i++) bump(i);");
  EXPECT_EQ(counter->IntValue, 5);
}

}  // namespace
}  // namespace vanu::test
