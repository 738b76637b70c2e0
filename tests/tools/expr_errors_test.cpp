// Bad source text: every error names the line and column and says what was
// expected, and nothing is emitted.
#include <gmock/gmock.h>

#include <string>

#include "expr_test_support.h"

namespace vanu::test {
namespace {

// Source is a std::string so that a case can be built in code, as the 300 parentheses are.
struct TCase {
  std::string Source;
  const char* Error;  // "line:column: message"
};

// The fixture gives every source a component V of class AllKinds and an array Grid that takes two
// indices: the names the cases can reach.
class Errors : public ExprLanguageTest {
 protected:
  Errors() {
    AllKinds("V");
    Array("Grid", 0, 4, 4);
  }

  // Every case runs, not just those up to the first mismatch, and each failure is tagged with its
  // source.
  void ExpectErrors(const std::vector<TCase>& cases) {
    for (const TCase& c : cases) EXPECT_EQ(ErrorOf(c.Source), c.Error) << c.Source;
  }
};

// Positions count from 1: in "V.Float = 1" the end of the code is column 12, one past its 11
// characters.
TEST_F(Errors, MalformedText) {
  ExpectErrors({
      {"V.Float = 1", "1:12: expected ';' after the statement, got the end of the code"},
      {"V.Float = (1 + 2;", "1:17: expected ')' closing the parenthesis, got ';'"},
      {"V.Float = 1 # 2;", "1:13: unexpected character '#'"},
      {"V.Float = 3x;", "1:11: malformed number '3x'"},
      {"V.Float = 1e99;", "1:11: the number 1e99 lies beyond the float range"},
      {"V.Float = 2147483648;", "1:11: the integer 2147483648 lies beyond the int range"},
      {"V.Float = 1;\n/* never closed", "2:1: this comment is never closed with */"},
      {"V.Float == 1;", "1:1: this expression does nothing; expected an assignment, ++, -- or a function call"},
      {"V.Float == 1; V.Float", "1:1: this expression does nothing; expected an assignment, ++, -- or a function call"},
      {"quit()", "1:1: 'quit' gives no value; call it as a statement"},
      {"{ V.Float }", "1:3: this expression does nothing; expected an assignment, ++, -- or a function call"},
      {"if V.Float > 1 V.Float = 0;", "1:4: expected '(' before the condition, got 'V'"},
      {"float while = 1;", "1:7: 'while' is a keyword; expected a name for the local"},
      {"{ V.Float = 1;", "1:15: expected '}' closing the block, got the end of the code"},
      {"V.Float = 1 ? 2;", "1:16: expected ':' between the two values of ?:, got ';'"},
      {std::string(300, '('), "1:100: nested more than 200 levels deep"},
  });
}

// Also covers scope. A local is unknown before its declaration and after its block closes. A
// second declaration in one block is reported at the second name, column 16 in "int x = 1; int x =
// 2;".
TEST_F(Errors, NamesThatLeadNowhere) {
  ExpectErrors({
      {"x = 1;", "1:1: unknown name 'x'"},
      {"V.Float = sin;", "1:11: unknown name 'sin'; it is a function: call it as sin(...)"},
      {"V.Nope = 1;", "1:1: 'V' is an AllKinds, which has no property 'Nope'"},
      {"V.Vector = 1;", "1:1: V.Vector is a vector; name one of its elements: V.Vector.x, V.Vector.y, V.Vector.z"},
      {"V.Vector.w = 1;", "1:1: V.Vector has the elements x, y, z, not 'w'"},
      {"V.Float.x = 1;", "1:1: V.Float has no elements to choose from, not 'x'"},
      {"V.Vector.x.y = 1;", "1:1: too many parts; expected Name.Property or Name.Property.element"},
      {"V.Float = V.String;", "1:11: V.String is a string; code reads and writes numbers only"},
      {"V.List = 0;", "1:1: V.List is a component list; code reads and writes numbers only"},
      {"V = 1;", "1:1: 'V' is an AllKinds; name one of its properties, as in V.Property"},
      {"float t; t.x = 1;", "1:10: 't' is a local; it has no properties"},
      {"V.Float = t; float t;", "1:11: unknown name 't'"},
      {"{ float t; } V.Float = t;", "1:24: unknown name 't'"},
      {"int x = 1; int x = 2;", "1:16: 'x' is already declared in this block"},
  });
}

// In Grid[0.5, 1] the float at column 6 is the first index, and the message calls it index 1, so
// indices are counted from 1 there.
TEST_F(Errors, ArraysAndAssignments) {
  ExpectErrors({
      {"Grid[1] = 0;", "1:1: 'Grid' takes 2 indices, got 1"},
      {"Grid[0.5, 1] = 0;", "1:6: index 1 must be an int, got a float; write int(...) to truncate it"},
      {"Grid = 1;", "1:1: 'Grid' is an array; assign one of its cells, as in Grid[i]"},
      {"V.Float = Grid;", "1:11: 'Grid' is an array; read one of its cells, as in Grid[i]"},
      {"V[1] = 0;", "1:1: 'V' is an AllKinds, not an array"},
      {"float a; a[0] = 1;", "1:10: 'a' is a local, not an array"},
      {"1 = 2;", "1:1: this cannot be assigned; expected a local, a property or an array cell"},
      {"V.Float + 1 = 2;", "1:1: this cannot be assigned; expected a local, a property or an array cell"},
      {"sin(1)++;", "1:1: this cannot be assigned; expected a local, a property or an array cell"},
  });
}

// Once any return gives a value, every path that can reach the end must end in one, and a bare
// return beside a valued one is reported at its own column.
TEST_F(Errors, CallsAndControlFlow) {
  ExpectErrors({
      {"V.Float = sin(1, 2);", "1:11: 'sin' takes 1 argument, got 2"},
      {"V.Float = random01(1);", "1:11: 'random01' takes 0 arguments, got 1"},
      {"V.Float = joyAxis(0.5, 1);", "1:19: argument 1 of 'joyAxis' must be an int, got a float; write int(...) to truncate it"},
      {"V.Float = quit();", "1:11: 'quit' gives no value; call it as a statement"},
      {"V.Float = foo(1);", "1:11: unknown function 'foo'"},
      {"V.Float = sinn(1);", "1:11: unknown function 'sinn' (did you mean 'sin'?)"},
      {"V.Float = randomrange(1, 2);", "1:11: unknown function 'randomrange' (did you mean 'randomRange'?)"},
      {"V.Flaot = 1;", "1:1: 'V' is an AllKinds, which has no property 'Flaot' (did you mean 'Float'?)"},
      {"break;", "1:1: break outside a loop"},
      {"while (1) { } continue;", "1:15: continue outside a loop"},
      {"if (V.Float > 0) return 1;", "1:27: missing return: this code returns a value, so it must end every path with return"},
      {"while (V.Float > 0) return 1;", "1:30: missing return: this code returns a value, so it must end every path with return"},
      {"if (V.Float > 0) return; return 1;", "1:18: this code returns a value elsewhere, so every return needs one"},
  });
  // Paths that cannot reach the end need no return there.
  EXPECT_EQ(ErrorOf("if (V.Float > 0) return 1; else return 0;"), "");
  // An empty error means the source compiled; while (1) never exits, so no return is needed after
  // it.
  EXPECT_EQ(ErrorOf("while (1) { if (V.Float > 0) return 1; }"), "");
  // for (;;) with a break can reach the end, so the trailing return 2 is what makes this source
  // valid.
  EXPECT_EQ(ErrorOf("for (;;) { V.Float += 1; if (V.Float > 9) break; } return 2;"), "");
}

// Code too large for the machine is refused when compiled, not when run.
TEST_F(Errors, Limits) {
  std::string manyLocals, manyStatements;
  // 5000 locals compile but fail the machine's check, whose message names a 4096-cell limit; the
  // error is placed at 1:1.
  for (int i = 0; i < 5000; ++i) manyLocals += "float a" + std::to_string(i) + ";\n";
  // 20000 copies of one statement are enough to go past the 65535-instruction limit.
  for (int i = 0; i < 20000; ++i) manyStatements += "V.Float += 1;\n";
  EXPECT_THAT(ErrorOf(manyLocals), testing::StartsWith("1:1: the compiled code fails the machine's check: "));
  EXPECT_THAT(ErrorOf(manyLocals), testing::HasSubstr("exceed 4096 cells"));
  EXPECT_EQ(ErrorOf(manyStatements), "1:1: the code compiles to more than 65535 instructions; a code list holds at most 65535");
}

// A library source holds only function definitions. AddSource reads it and gives back its number,
// then CheckSource resolves its names through the fixture's Lookup. Recursion through another
// function is reported at the outer call, with the inner function's error added.
TEST_F(Errors, LibraryFunctions) {
  struct TLibraryCase {
    const char* Source;
    const char* Error;
  } cases[] = {
      {"float f(float x) { return f(x); }",
       "1:27: 'f' calls itself; functions are inlined where they are called, so they cannot be recursive"},
      {"float f() { return g(); } float g() { return f(); }",
       "1:20: in the function 'g' called here: 'f' calls itself; functions are inlined where they are called, so they "
       "cannot be recursive"},
      {"float f(float x) { if (x > 0) return 1; }", "1:1: missing return: 'f' must return a value on every path"},
      {"void f() { return 1; }", "1:12: 'f' is void; its return takes no value"},
      {"int f() { return; }", "1:11: 'f' returns an int; return needs a value"},
      {"float f(float a, int a) { return a; }", "1:22: 'a' is already declared in this block"},
      {"float sin(float x) { return x; }", "1:1: 'sin' is a built-in function"},
      {"float f() { return 1; } float f() { return 2; }", "1:25: a function named 'f' is already defined"},
      {"V.Float = 1;", "1:1: expected a function definition, starting with its type: float, int or void, got 'V'"},
      {"float f() { return V.Nope; }", "1:20: 'V' is an AllKinds, which has no property 'Nope'"},
  };
  for (const TLibraryCase& c : cases) {
    // A fresh library for each case, so a function defined in one case cannot clash with the next
    // case's.
    TCodeLibrary library;
    int32_t number = 0;
    TCodeError error;
    // && stops after a failed AddSource, so error holds the message of whichever step failed
    // first.
    const bool ok = library.AddSource(c.Source, number, error) && library.CheckSource(number, Lookup(), error);
    EXPECT_FALSE(ok) << c.Source;
    EXPECT_EQ(std::to_string(error.Position.Line) + ":" + std::to_string(error.Position.Column) + ": " + error.Message,
              c.Error)
        << c.Source;
  }
  // Once the fixture has half, ordinary code gets the same argument-count and bare-name errors for
  // a library function as for a built-in one.
  AddLibrary("float half(float x) { return x / 2; }");
  EXPECT_EQ(ErrorOf("V.Float = half(1, 2);"), "1:11: 'half' takes 1 argument, got 2");
  EXPECT_EQ(ErrorOf("half(1); V.Float = half;"), "1:20: unknown name 'half'; it is a function: call it as half(...)");
}

}  // namespace
}  // namespace vanu::test
