/*
 * Feeds CompileCode instruction lists hand-built with TCodeBuilder and matches part of the fault
 * text it returns, which is empty when the list is sound. Later tests follow accepted code into
 * running: branches and loops, an exit with code 1 when Run or CheckAllCode meets malformed code,
 * decoding again after a property is set, and clones acting on their own components. The rest
 * cover working memory reused after a refused list and the listing DumpCode prints.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "core/command.h"
#include "expr/compile.h"
#include "expr/dump_code.h"
#include "expr/expr_fixture.h"
#include "expr/library.h"

namespace vanu::test {
namespace {

class CodeCheck : public ExprTest {
 protected:
  // The fault CompileCode finds in the code `body` builds (empty: none).
  std::string FaultOf(const std::function<void(TCodeBuilder&)>& body) {
    // Each call builds and destroys a holder of its own, so no list made here stays in the
    // fixture.
    auto* holder = MakeAs<TJExpression>(64);
    TCodeBuilder code(holder->Code);
    body(code);
    TCompiledCode compiled;
    std::string fault = CompileCode(holder->Code, compiled, nullptr);
    DestroyComponent(holder);
    return fault;
  }
};

TEST_F(CodeCheck, RejectsEachKindOfMalformedCode) {
  TDefineVariable* v = Variable();
  TAllKinds* k = Make<TAllKinds>(AllKindsId);
  // A jump at index n with offset k lands at n + 1 + k, so Jump(0, 1) at 0 reaches 2 and Jump(6,
  // -5) at 2 reaches -2. The stack starts with one cell, the stop marker, and a frame adds a saved
  // base plus its locals: Frame(4095) needs 1 + 1 + 4095 = 4097 cells.
  struct TCase {
    const char* What;
    std::function<void(TCodeBuilder&)> Body;
    const char* Fault;
  } cases[] = {
      {"no return at the end", [](TCodeBuilder& c) { c.Float(1); },
       "instruction 0 of 1 (ExpConstantFloat): the code does not end with a return"},
      {"jump past the end", [](TCodeBuilder& c) { c.Jump(0, 1).Return(); },
       "instruction 0 of 2 (ExpJump): jumps to 2, outside the list of 2"},
      {"jump before the start", [](TCodeBuilder& c) { c.Float(1).Float(1).Jump(6, -5).Return(); }, "jumps to -2"},
      {"underflow", [](TCodeBuilder& c) { c.OpF(0).Return(); }, "pops more cells than the stack holds"},
      {"popping the stop marker", [](TCodeBuilder& c) { c.Float(1).OpF(0).Return(); },
       "uses the stop marker or a saved frame base as an operand"},
      {"overflow", [](TCodeBuilder& c) { c.Frame(4095).Return(); }, "the stack would exceed 4096 cells"},
      {"store through a number", [](TCodeBuilder& c) { c.Int(4096).Int(1).Assign1().Return(); },
       "stores through a cell that is not an address"},
      {"four bytes into a boolean", [k](TCodeBuilder& c) { c.Ptr(RefTo(k, "Flag")).Int(1).Assign4().Return(); },
       "stores 4 bytes through a cell that is not the address of 4-byte storage"},
      {"reference to a string", [k](TCodeBuilder& c) { c.Value(RefTo(k, "String")).Return(); },
       "refers to element 0 of String, which is no 32-bit value"},
      {"element beyond a vector", [k](TCodeBuilder& c) { c.Ptr(RefTo(k, "Vector", 3)).Return(); },
       "refers to element 3 of Vector"},
      {"empty reference", [](TCodeBuilder& c) { c.Value(TJPropertyRef{}).Return(); }, "refers to no property"},
      {"foreign property", [v, k](TCodeBuilder& c) { c.Value({v, const_cast<TJProperty*>(PropertyNamed(k, "Float")), 0}).Return(); },
       "refers to a property its component does not have"},
      {"array of another class", [v](TCodeBuilder& c) { c.Int(0).ArrayRead(v).Return(); }, "addresses no array"},
      {"negative locals", [](TCodeBuilder& c) { c.Frame(-1).Return(true); }, "opens a frame of -1 locals"},
      {"local above the top", [](TCodeBuilder& c) { c.Frame(1).Load(1).Return(true); }, "local 1 lies outside the stack"},
      {"local below the bottom", [](TCodeBuilder& c) { c.Load(-1).Return(); }, "local -1 lies outside the stack"},
      {"overwriting the saved frame base", [](TCodeBuilder& c) { c.Frame(1).Int(5).Store(-1).Return(true); },
       "overwrites the stop marker or a saved frame base"},
      {"closing no frame", [](TCodeBuilder& c) { c.Return(true); }, "closes a frame that was never opened"},
      {"nested frames", [](TCodeBuilder& c) { c.Frame(1).Frame(1).Return(true); },
       "pops its return position from 3 cells"},
      {"operands left over", [](TCodeBuilder& c) { c.Float(1).Return(); }, "pops its return position from 2 cells"},
      {"arguments", [](TCodeBuilder& c) { c.Return(false, false, 1); }, "drops 1 arguments"},
      {"result without locals", [](TCodeBuilder& c) { c.Frame(0).Return(true, true); },
       "returns local 0, but the frame has no locals"},
      {"depths that differ", [](TCodeBuilder& c) { c.Float(1).Float(2).Jump(1, 1).Float(3).Return(); },
       "paths meeting at instruction 4 disagree on the stack depth (1 and 2 cells)"},
      {"a loop that grows the stack", [](TCodeBuilder& c) { c.Float(1).Jump(0, -2).Return(); },
       "paths meeting at instruction 0 disagree on the stack depth"},
      {"a frame on one path only",
       [](TCodeBuilder& c) { c.Int(0).Int(0).Jump(6, 2, true).Frame(0).Jump(0, 1).Int(0).Return(true); },
       "disagree on the open frames"},
      {"an address on one path only",
       [v](TCodeBuilder& c) {
         // Instruction 2 jumps to 5; both paths reach 6 with two cells, but the top is an address
         // on one and an integer on the other, so the fault comes at the Assign4, not where the
         // paths meet.
         c.Int(0).Int(0).Jump(6, 2, true).Ptr(RefTo(v, "Value")).Jump(0, 1).Int(0).Float(1).Assign4().Return();
       },
       "stores 4 bytes through a cell that is not the address"},
  };
  // In "depths that differ" the conditional jump pops its two operands, so instruction 4 is
  // reached with 1 cell by the jump and 2 by the fall-through after Float(3).
  for (const TCase& t : cases) EXPECT_THAT(FaultOf(t.Body), testing::HasSubstr(t.Fault)) << t.What;
}

TEST_F(CodeCheck, RefusesCodeBuiltToMakeTheCheckSlow) {
  // Every jump target keeps a copy of a deep stack.
  EXPECT_THAT(FaultOf([](TCodeBuilder& c) {
                c.Frame(4000);
                // Jump(0, 0) goes to the next instruction, so each of the 20000 targets would keep
                // a copy of the 4002-cell stack, about 80 million cells.
                for (int i = 0; i < 20000; ++i) c.Jump(0, 0);
                c.Return(true);
              }),
              testing::HasSubstr("the code is too large to check"));
}

TEST_F(CodeCheck, RunsTheCompiledFormsAndLoops) {
  TDefineVariable* v = Variable();
  TDefineVariable* counter = Variable();
  // if v < 1 then v = 2 else v = 3
  Code()
      .Value(RefTo(v, "Value")).Float(1).Jump(4, 4)
      .Ptr(RefTo(v, "Value")).Float(2).Assign4().Jump(0, 3)
      .Ptr(RefTo(v, "Value")).Float(3).Assign4()
      // while counter < 10: counter = counter + 1
      .Value(RefTo(counter, "IntValue")).Int(10).Jump(4, 6, true)
      .Ptr(RefTo(counter, "IntValue")).Value(RefTo(counter, "IntValue")).Int(1).OpI(0).Assign4()
      .Jump(0, -9)
      .Return();
  // The first run takes the then branch and counts to 10: Jump(4, 6) at 12 reaches the return at
  // 19 once counter is not below 10, and Jump(0, -9) at 18 returns to 10. The second run finds v
  // at 2 and counter at 10.
  Run();
  EXPECT_EQ(v->Value, 2.0f);
  EXPECT_EQ(counter->IntValue, 10);
  Run();
  EXPECT_EQ(v->Value, 3.0f);
}

TEST_F(CodeCheck, MalformedCodeEndsTheGameBeforeItRuns) {
  TDefineVariable* v = Variable();
  Code().Ptr(RefTo(v, "Value")).Float(1).Assign4().Float(1).Return();
  // EXPECT_EXIT runs Run in a child process, which must exit with code 1 and print the fault with
  // its place in the list.
  EXPECT_EXIT(Run(), testing::ExitedWithCode(1),
              "malformed expression code: instruction 4 of 5 \\(ExpReturn\\): pops its return position from 2 cells");

  auto* group = Make<TLogicalGroup>(0);
  auto* library = MakeAs<TJLibrary>(87, group->Commands);
  TCodeBuilder(library->Code).Load(-3).Return(true, true, 1);  // a function: never run as a whole
  // Getting past this call shows that CheckAllCode accepts a library list that reads local -3 and
  // drops one argument.
  CheckAllCode(group);
  auto* expression = MakeAs<TJExpression>(64, group->Commands);
  // Jump(0, 5) at instruction 0 would land on 6, outside the two-instruction list.
  TCodeBuilder(expression->Code).Jump(0, 5).Return();
  EXPECT_EXIT(CheckAllCode(group), testing::ExitedWithCode(1), "instruction 0 of 2 \\(ExpJump\\): jumps to 6");
}

TEST_F(CodeCheck, CodeIsDecodedAgainWhenItChanges) {
  TDefineVariable* v = Variable();
  Code().Ptr(RefTo(v, "Value")).Float(1).Assign4().Return();
  auto* constant = static_cast<TExpConstantFloat*>(Holder->Code->Get(1));
  Run();
  EXPECT_EQ(v->Value, 1.0f);

  // Code writing into an instruction does not change the running code...
  Code().Ptr(RefTo(constant, "Constant")).Float(5).Assign4().Return();
  // With the first return gone, the appended Ptr, Float(5), Assign4 and Return run after the
  // original store.
  DestroyComponent(Holder->Code->Get(3));  // the first return
  Run();
  EXPECT_EQ(constant->Constant, 5.0f);
  // v stays 1: the run stores the 1 held in the decoded form, then writes 5 only into the
  // constant's field.
  EXPECT_EQ(v->Value, 1.0f);
  v->Value = 0;
  Run();
  // Even from v = 0 the rerun stores 1, not 5: a direct write into the instruction is not seen by
  // the decoded form.
  EXPECT_EQ(v->Value, 1.0f);

  // ... but setting a property marks the list, and it is decoded again.
  TJPropertyValue seven;
  seven.Float = 7;
  SetProperty(constant, PropertyNamed(constant, "Constant"), seven);
  Run();
  EXPECT_EQ(v->Value, 7.0f);
}

TEST_F(CodeCheck, ClonedCodeIsCheckedWithItsOwnReferences) {
  auto* group = Make<TLogicalGroup>(0);
  auto* v = MakeAs<TDefineVariable>(73, group->Commands);
  auto* expression = MakeAs<TJExpression>(64, group->Commands);
  TCodeBuilder(expression->Code).Ptr(RefTo(v, "Value")).Value(RefTo(v, "Value")).Float(1).OpF(0).Assign4().Return();
  ExecuteAll(group->Commands);
  auto* copy = static_cast<TLogicalGroup*>(Clone(group));
  Owned.push_back(copy);
  // The copy's variable starts at 1 from the original's run, and two runs take it to 3 while the
  // original's stays 1, so the clone's instructions act on the clone's own variable.
  ExecuteAll(copy->Commands);
  ExecuteAll(copy->Commands);
  EXPECT_EQ(v->Value, 1.0f);
  EXPECT_EQ(static_cast<TDefineVariable*>(copy->Commands->Get(0))->Value, 3.0f);
}

// Decoding reuses its working memory from list to list: a list refused in
// the middle of its check (paths still queued, deep stacks kept at targets)
// must leave nothing that changes how the next list is checked or translated.
TEST_F(CodeCheck, ARefusedListLeavesNothingForTheNext) {
  TDefineVariable* v = Variable();
  auto* sound = Make<TJExpression>(64);
  TCodeBuilder(sound->Code)
      .Frame(2).Value(RefTo(v, "Value")).Store(1).Load(1).Float(1).Jump(3, 3)  // v > 1: local 0 = v
      .Load(1).Store(0).Jump(0, 4)
      .Load(1).Float(2).OpF(2).Store(0)  // else local 0 = v * 2
      .Jump(0, 0).Return(true, true);
  const std::string before = DumpCode(sound->Code);
  ASSERT_THAT(before, testing::EndsWith("check: ok\n"));

  EXPECT_THAT(FaultOf([](TCodeBuilder& c) {
                // Instruction 3 jumps to 6 with 3002 cells (the stop marker, the saved base and
                // 3000 locals), while the fall-through through Float(1) and Jump(0, 0) arrives
                // with 3003, so the list is refused with deep stacks held at its targets.
                c.Frame(3000).Int(0).Int(0).Jump(6, 2, true).Float(1).Jump(0, 0).Float(1).Float(2).Jump(1, -4);
                c.Return(true);
              }),
              testing::HasSubstr("disagree on the stack depth"));
  EXPECT_EQ(DumpCode(sound->Code), before);
}

TEST_F(CodeCheck, DumpShowsDepthsTargetsAndTheVerdict) {
  TDefineVariable* v = Variable();
  // v = v < 0 ? v : sin(v), then an unreachable return.
  Code()
      .Ptr(RefTo(v, "Value")).Value(RefTo(v, "Value")).Value(RefTo(v, "Value")).Float(0).Jump(1, 1)
      .Call(0).Assign4().Return().Return();
  const std::string dump = DumpCode(Holder->Code);
  // The second column is the depth before the instruction: at the start, one cell, the stop
  // marker.
  EXPECT_THAT(dump, testing::HasSubstr("   0      1  ExpPropPtr Target=DefineVariable.Value  ; PushAddress4\n"));
  // Before the jump the stack holds five cells: the marker, the address, two copies of v and 0.
  // The jump pops two, so instruction 5 starts at 3.
  EXPECT_THAT(dump, testing::HasSubstr("   4      5  ExpJump Condition=1 JumpOffset=1 IntCompare=0  ; JumpIfLessF -> 6\n"));
  EXPECT_THAT(dump, testing::HasSubstr("   5      3  ExpFuncCall Function=0  ; Call sin\n"));
  // Nothing but the return at 7 precedes instruction 8 and no jump reaches it, so it has no depth,
  // shown as "-".
  EXPECT_THAT(dump, testing::HasSubstr("   8      -  ExpReturn HasFrame=0 Reserved=0 HasResult=0 ArgCount=0  ; Return\n"));
  EXPECT_THAT(dump, testing::EndsWith("check: ok\n"));

  auto* faulty = Make<TJExpression>(64);
  TCodeBuilder(faulty->Code).Float(1).Return();
  EXPECT_THAT(DumpCode(faulty->Code),
              testing::EndsWith("   1      2  ExpReturn HasFrame=0 Reserved=0 HasResult=0 ArgCount=0  ; Return\n"
                                "check: instruction 1 of 2 (ExpReturn): pops its return position from 2 cells, "
                                "where only the stop marker may be left\n"));
}

}  // namespace
}  // namespace vanu::test
