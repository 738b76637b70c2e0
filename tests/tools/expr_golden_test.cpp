// The exact instruction sequences the compiler emits for the forms the
// machine's conventions fix: property assignment order, value-returning
// code, the inverse-test if/else, conversions and loops.
#include <map>

#include "expr/compile.h"
#include "expr_test_support.h"
#include "tools/names/text_values.h"

namespace vanu::test {
namespace {

// Fixture that prints each compiled instruction as one line, naming its operands by the names the
// test registered; every source here reads or writes the component V.
class Golden : public ExprLanguageTest {
 protected:
  // Every source names V, so V must exist before any Listing call compiles.
  Golden() { AllKinds("V"); }

  // One line per instruction: its class and its operands, references by the
  // names the code used ("ExpPropPtr V.Vector.y").
  std::vector<std::string> Listing(const std::string& source) {
    TJComponentList* code = Compile(source);
    // Maps each component back to the name it was registered under in Names; operator[] on an
    // unregistered component gives an empty name instead of failing.
    std::map<const TJComponent*, std::string> names;
    for (const auto& [name, c] : Names) names[c] = name;
    std::vector<std::string> lines;
    for (int32_t i = 0; i < code->Count; ++i) {
      TJComponent* c = code->Get(i);
      // A line opens with the instruction's class name, and one space-separated operand follows
      // for each printed property.
      std::string line = c->Info->Name;
      const TJPropertyList& props = GetProperties(c);
      // Starts at the second property, so the first property of an instruction never appears in
      // its line; the rest print in list order.
      for (int32_t j = 1; j < props.Count; ++j) {
        const TJProperty* p = props.Get(j);
        TJPropertyValue v;
        GetProperty(c, p, v);
        line += " ";
        switch (p->Kind) {
          // The listings expect the short forms this gives, such as 2 and 1.5.
          case pkFloat: line += FormatFloat(v.Float); break;
          // Signed, so a backward jump prints its negative offset, as in the while loop's -9.
          case pkInteger: line += std::to_string(v.Integer); break;
          case pkComponentRef: line += names[v.Component]; break;
          case pkPropertyRef: {
            line += names[v.PropertyRef.Component] + "." + v.PropertyRef.Property->Name;
            int32_t count = 0;
            // Null for a property kind with no named elements, which leaves a plain V.Float; for a
            // vector the index picks a name such as y. The count it fills is not used here.
            const char* const* elements = ElementNames(v.PropertyRef.Property->Kind, count);
            if (elements) line += std::string(".") + elements[v.PropertyRef.Index];
            break;
          }
          // Every other kind prints the number in its byte field.
          default: line += std::to_string(v.Byte); break;
        }
      }
      lines.push_back(line);
    }
    // Also checks that the list compiles to machine code, where an empty string means no error;
    // the check does not stop the test, so the lines are still returned and compared when it
    // fails.
    TCompiledCode compiled;
    EXPECT_EQ(CompileCode(code, compiled, nullptr), "") << source;
    return lines;
  }
};

using Lines = std::vector<std::string>;

// The target's address is pushed before the value is computed, and the store comes last;
// ExpOpBinaryFloat 0 is the addition here, and ExpAssign4 writes four bytes.
TEST_F(Golden, AssignmentPushesTheTargetFirst) {
  EXPECT_EQ(Listing("V.Float = V.Vector.y + 1.5;"), (Lines{
                                                          "ExpPropPtr V.Float",
                                                          "ExpPropValue4 V.Vector.y",
                                                          "ExpConstantFloat 1.5",
                                                          "ExpOpBinaryFloat 0",
                                                          "ExpAssign4",
                                                          "ExpReturn 0 0 0 0",
                                                      }));
}

TEST_F(Golden, ConversionsBetweenIntAndFloat) {
  // The float product goes through ExpConvert 0 before the four-byte store into the int property;
  // operation 2 is the multiplication.
  EXPECT_EQ(Listing("V.Integer = V.Float * 2;"), (Lines{
                                                      "ExpPropPtr V.Integer",
                                                      "ExpPropValue4 V.Float",
                                                      "ExpConstantFloat 2",  // the int 2, converted when compiled
                                                      "ExpOpBinaryFloat 2",
                                                      "ExpConvert 0",
                                                      "ExpAssign4",
                                                      "ExpReturn 0 0 0 0",
                                                  }));
  // The other direction is ExpConvert 1; the int constant stored into the one-byte Flag needs no
  // conversion and uses ExpAssign1.
  EXPECT_EQ(Listing("V.Float = V.Integer; V.Flag = 1;"), (Lines{
                                                             "ExpPropPtr V.Float",
                                                             "ExpPropValue4 V.Integer",
                                                             "ExpConvert 1",
                                                             "ExpAssign4",
                                                             "ExpPropPtr V.Flag",
                                                             "ExpConstantInt 1",
                                                             "ExpAssign1",
                                                             "ExpReturn 0 0 0 0",
                                                         }));
}

// A value is returned by writing it to local 0 with ExpAccessLocal 1 and then jumping to the final
// ExpReturn; a jump offset counts from the instruction after the jump, so offset 0 lands on the
// next line.
TEST_F(Golden, ValueCodeReturnsThroughLocalZero) {
  // In the second listing, frame 2 gives local 0 to the result and local 1 to t, and
  // ExpAccessLocal 0 reads t back. Offset 2 skips the constant 1 and its jump to reach the
  // constant 0, and the jump after 1 skips that 0, so both paths meet at the write to local 0.
  EXPECT_EQ(Listing("return V.Float;"), (Lines{
                                            "ExpStackFrame 1",
                                            "ExpPropValue4 V.Float",
                                            "ExpAccessLocal 1 0",
                                            "ExpJump 0 0 0",
                                            "ExpReturn 255 0 255 0",
                                        }));
  // A comparison returned as a value: 1.0 or 0.0, made by the inverse test.
  EXPECT_EQ(Listing("float t = V.Float; return t > 2;"), (Lines{
                                                             "ExpStackFrame 2",
                                                             "ExpPropValue4 V.Float",
                                                             "ExpAccessLocal 1 1",
                                                             "ExpAccessLocal 0 1",
                                                             "ExpConstantFloat 2",
                                                             "ExpJump 3 2 0",
                                                             "ExpConstantFloat 1",
                                                             "ExpJump 0 1 0",
                                                             "ExpConstantFloat 0",
                                                             "ExpAccessLocal 1 0",
                                                             "ExpJump 0 0 0",
                                                             "ExpReturn 255 0 255 0",
                                                         }));
}

TEST_F(Golden, IfElseTestsTheInverseCondition) {
  // Condition 4 is the one the project dump names GreaterOrEqual. Counting from the instruction
  // after each jump, offset 4 lands on the first else instruction and offset 6 lands on the
  // return.
  EXPECT_EQ(Listing("if (V.Float < V.Scalar) V.Integer = 1; else { V.Integer = 2; V.Byte = 3; }"),
            (Lines{
                "ExpPropValue4 V.Float",
                "ExpPropValue4 V.Scalar",
                "ExpJump 4 4 0",  // a >= b: over T and its jump
                "ExpPropPtr V.Integer",
                "ExpConstantInt 1",
                "ExpAssign4",
                "ExpJump 0 6 0",  // over E
                "ExpPropPtr V.Integer",
                "ExpConstantInt 2",
                "ExpAssign4",
                "ExpPropPtr V.Byte",
                "ExpConstantInt 3",
                "ExpAssign1",
                "ExpReturn 0 0 0 0",
            }));
  // Ints compare as ints; without else there is no second jump.
  EXPECT_EQ(Listing("if (V.Integer != 3) V.Integer = 3;"), (Lines{
                                                               "ExpPropValue4 V.Integer",
                                                               "ExpConstantInt 3",
                                                               "ExpJump 6 3 1",
                                                               "ExpPropPtr V.Integer",
                                                               "ExpConstantInt 3",
                                                               "ExpAssign4",
                                                               "ExpReturn 0 0 0 0",
                                                           }));
}

TEST_F(Golden, WhileLoopTestsAtTheTopAndJumpsBack) {
  // Offset 6 skips the five body instructions and the back jump to reach the return. The back
  // jump's -9 runs from the return's position, 9, to position 0, which reruns the test. The +=
  // pushes the address of V.Integer and then reads it again.
  EXPECT_EQ(Listing("while (V.Integer < 10) V.Integer += 1;"), (Lines{
                                                                   "ExpPropValue4 V.Integer",
                                                                   "ExpConstantInt 10",
                                                                   "ExpJump 4 6 1",
                                                                   "ExpPropPtr V.Integer",
                                                                   "ExpPropValue4 V.Integer",
                                                                   "ExpConstantInt 1",
                                                                   "ExpOpBinaryInt 0",
                                                                   "ExpAssign4",
                                                                   "ExpJump 0 -9 0",
                                                                   "ExpReturn 0 0 0 0",
                                                               }));
}

TEST_F(Golden, ConstantsAreFoldedAndEmptySourceGivesAnEmptyList) {
  // 2 * 3 is 6, plus 0.5 is 6.5, and minus -1 is 7.5, so the mixed chain folds into one float
  // constant and leaves no operation instruction.
  EXPECT_EQ(Listing("V.Float = 2 * 3 + 0.5 - -1;"), (Lines{
                                                        "ExpPropPtr V.Float",
                                                        "ExpConstantFloat 7.5",
                                                        "ExpAssign4",
                                                        "ExpReturn 0 0 0 0",
                                                    }));
  // Source made only of comments compiles to no instructions, not even the ExpReturn that ends
  // every other listing here.
  EXPECT_EQ(Listing(" // nothing\n /* at all */ "), Lines{});
}

TEST_F(Golden, ArrayCellsAreAddressedByTheirIndices) {
  // The indices are pushed left to right, a constant and a property alike, before ExpArrayWrite
  // names the array. The value and the store follow, in the same target-first order as a property
  // assignment, and the int 5 is stored without an ExpConvert.
  Array("Grid", 1, 4, 4);
  EXPECT_EQ(Listing("Grid[1, V.Integer] = 5;"), (Lines{
                                                     "ExpConstantInt 1",
                                                     "ExpPropValue4 V.Integer",
                                                     "ExpArrayWrite Grid",
                                                     "ExpConstantInt 5",
                                                     "ExpAssign4",
                                                     "ExpReturn 0 0 0 0",
                                                 }));
}

}  // namespace
}  // namespace vanu::test
