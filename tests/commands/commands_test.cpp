/*
 * Tests for the flow and event commands: Repeat, Condition, Timer, KeyPress and RefreshContent,
 * plus how UpdateAll passes updates down to child command lists. Each test builds commands,
 * attaches logging commands whose "execute N" or "update N" lines show what ran, and may add
 * expression code compiled with TCodeBuilder. The fixture sets up the registries, the expression
 * machine, input and a fresh application before each test. Tests drive time by setting the
 * application's Time and DeltaTime and drive keys with SetKeyState.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/app_init.h"
#include "app/application.h"
#include "commands/commands_init.h"
#include "commands/event_commands.h"
#include "commands/flow_commands.h"
#include "commands/refresh_content.h"
#include "core/command.h"
#include "expr/code_builder.h"
#include "expr/expression.h"
#include "expr/machine.h"
#include "expr/variables.h"
#include "platform/input.h"
#include "models/live_models.h"
#include "runtime/game.h"

namespace vanu::test {
namespace {

// A fresh application as TheApplication (its Time and DeltaTime drive the
// event commands), the expression machine and a clean keyboard.
class Commands : public testing::Test {
 protected:
  Commands() {
    // Components and commands are registered before the application is created, and the shared log
    // is emptied so each test sees only its own lines.
    RegisterTestComponents();
    InitExpressions();
    InitCommands();
    InitApplication();
    ResetExpressionMachine();
    ResetInput();
    TLoggingCommand::Log.clear();
    App = MakeAs<TJApplication>(61);
    BeginLiveModels();
    TheApplication = App;
  }
  // Components built with Make are destroyed before the application; input is reset again so held
  // keys do not reach the next test.
  ~Commands() override {
    for (TJComponent* c : Owned) DestroyComponent(c);
    DestroyApplication(App);
    ResetInput();
  }

  template <class T>
  T* Make(int classId) {
    // Make records the component in Owned for the destructor. Components made into a list with
    // MakeAs are not recorded here.
    T* c = MakeAs<T>(classId);
    Owned.push_back(c);
    return c;
  }
  // The tag appears in the logged lines, such as "execute 1" or "update 1", so the test can tell
  // which list ran.
  static void AddLog(TJComponentList* list, int32_t tag) { MakeAs<TLoggingCommand>(LoggingCommandId, list)->Tag = tag; }
  // A TJExpression appended to list whose code `body` builds.
  template <class Body>
  static void AddCode(TJComponentList* list, Body body) {
    TCodeBuilder code(MakeAs<TJExpression>(64, list)->Code);
    body(code);
  }
  static std::vector<std::string> Log() { return TLoggingCommand::Log; }

  TJApplication* App = nullptr;
  std::vector<TJComponent*> Owned;
};

TEST_F(Commands, RepeatCountsPassesAndCodeSeesThePassNumber) {
  auto* repeat = Make<TRepeat>(55);
  // Each pass multiplies IntValue by 10 and adds PassNumber. Passes 0, 1 and 2 give 0, then 1,
  // then 12.
  auto* digits = MakeAs<TDefineVariable>(73, repeat->OnPass);  // 10 * digits + PassNumber
  AddCode(repeat->OnPass, [&](TCodeBuilder& c) {
    c.Ptr(RefTo(digits, "IntValue")).Value(RefTo(digits, "IntValue")).Int(10).OpI(2);
    c.Value(RefTo(repeat, "PassNumber")).OpI(0).Assign4();
    c.Ptr(RefTo(repeat, "Count")).Int(100).Assign4().Return();  // does not change this loop
  });
  repeat->Count = 3;
  repeat->Execute();
  EXPECT_EQ(digits->IntValue, 12);  // passes 0, 1 and 2
  // PassNumber is left at the number of passes run.
  EXPECT_EQ(repeat->PassNumber, 3);

  // Zero and negative counts run no pass and reset PassNumber to 0, so IntValue stays 12.
  for (int32_t count : {0, -2}) {
    repeat->Count = count;
    repeat->Execute();
    EXPECT_EQ(repeat->PassNumber, 0);
  }
  EXPECT_EQ(digits->IntValue, 12);
}

// Each pass adds 1 to the counter and the while code stops the loop once it reaches 3, so three
// passes log. A second run finds the counter already at 3 and runs no pass.
TEST_F(Commands, RepeatWhileCodeIsTestedBeforeEveryPass) {
  auto* repeat = Make<TRepeat>(55);
  auto* counter = MakeAs<TDefineVariable>(73, repeat->OnPass);
  AddLog(repeat->OnPass, 1);
  AddCode(repeat->OnPass, [&](TCodeBuilder& c) {
    c.Ptr(RefTo(counter, "Value")).Value(RefTo(counter, "Value")).Float(1).OpF(0).Assign4().Return();
  });
  repeat->Count = 50;  // ignored while there is code
  TCodeBuilder(repeat->WhileCode)  // while counter < 3 (compiled conditions yield 1.0 or 0.0)
      .Frame(1)
      .Value(RefTo(counter, "Value")).Float(3).Jump(4, 2).Float(1).Jump(0, 1).Float(0)
      .Store(0).Jump(0, 0).Return(true, true);
  repeat->Execute();
  EXPECT_EQ(counter->Value, 3.0f);
  EXPECT_EQ(repeat->PassNumber, 3);
  EXPECT_EQ(Log().size(), 3u);

  repeat->Execute();  // false at once
  EXPECT_EQ(repeat->PassNumber, 0);
  EXPECT_EQ(Log().size(), 3u);
}

// With no code, the condition uses the machine's last float result. Only a value that is neither
// zero of either sign nor NaN picks ThenCommands; -3 does.
TEST_F(Commands, ConditionsTreatZeroOfEitherSignAndNaNAsFalse) {
  auto* condition = Make<TCondition>(56);
  AddLog(condition->ThenCommands, 1);
  AddLog(condition->ElseCommands, 2);
  const std::pair<float, const char*> cases[] = {
      {1.0f, "execute 1"}, {0.0f, "execute 2"}, {-0.0f, "execute 2"},
      {std::numeric_limits<float>::quiet_NaN(), "execute 2"}, {-3.0f, "execute 1"},
  };
  for (auto [value, logged] : cases) {
    TLoggingCommand::Log.clear();
    ExpressionMachine.ExpressionResult.F = value;  // a leftover result: Expression is empty
    condition->Execute();
    EXPECT_EQ(Log(), std::vector<std::string>{logged}) << value;
  }
  // Compiled code that stores 0 picks ElseCommands the same way.
  TCodeBuilder(condition->Expression).Frame(1).Float(0).Store(0).Jump(0, 0).Return(true, true);
  TLoggingCommand::Log.clear();
  condition->Execute();
  EXPECT_EQ(Log(), std::vector<std::string>{"execute 2"});
}

TEST_F(Commands, UpdateForwardsOnlyThroughRepeatAndCondition) {
  TJComponentList* list = Make<TLogicalGroup>(0)->Commands;
  auto* repeat = MakeAs<TRepeat>(55, list);
  auto* condition = MakeAs<TCondition>(56, list);
  auto* keys = MakeAs<TKeyPress>(57, list);
  auto* timer = MakeAs<TJTimer>(59, list);
  AddLog(repeat->OnPass, 1);
  AddLog(condition->ThenCommands, 2);
  AddLog(condition->ElseCommands, 3);
  AddLog(keys->OnKeyDown, 4);
  AddLog(timer->OnElapsed, 5);
  // Repeat forwards the update to OnPass and Condition to both of its branches. KeyPress and Timer
  // forward nothing, so tags 4 and 5 never appear.
  UpdateAll(list);
  EXPECT_EQ(Log(), (std::vector<std::string>{"update 1", "update 2", "update 3"}));
}

TEST_F(Commands, TimerFiresOncePerExecutionAndCarriesTheRemainder) {
  auto* timer = Make<TJTimer>(59);
  AddLog(timer->OnElapsed, 1);
  timer->Interval = 0.5f;
  App->DeltaTime = 0.375f;
  std::string fired;
  for (int frame = 0; frame < 8; ++frame) {
    TLoggingCommand::Log.clear();
    timer->Execute();
    fired += Log().empty() ? '.' : 'x';
  }
  // Elapsed: .375 | .75 fire .25 | .625 fire .125 | .5 fire 0 | .375 | ...
  EXPECT_EQ(fired, ".xxx.xxx");

  // Each Execute fires once and subtracts one interval. Elapsed goes from 0 to 1.75, then 1.25,
  // then 3.0 and 2.5.
  App->DeltaTime = 1.75f;  // several intervals at once: still one firing
  TLoggingCommand::Log.clear();
  timer->Execute();
  timer->Execute();
  EXPECT_EQ(Log().size(), 2u);
  EXPECT_FLOAT_EQ(timer->Elapsed, 2.5f);
}

TEST_F(Commands, TimerRepeatsAndTheIntervalSwitch) {
  struct TCase {
    float Interval;
    int32_t Repeats;
    size_t Firings;  // in 10 executions of a full interval each
  } cases[] = {{0.25f, 0, 1}, {0.25f, 2, 3}, {0.25f, -1, 10}, {0.0f, -1, 0}};
  App->DeltaTime = 0.25f;
  for (const TCase& t : cases) {
    auto* timer = Make<TJTimer>(59);
    AddLog(timer->OnElapsed, 1);
    timer->Interval = t.Interval;
    timer->Repeats = t.Repeats;
    TLoggingCommand::Log.clear();
    for (int i = 0; i < 10; ++i) timer->Execute();
    EXPECT_EQ(Log().size(), t.Firings) << t.Interval << " repeats " << t.Repeats;
  }
  EXPECT_EQ(Make<TJTimer>(59)->Repeats, -1);  // the declared default
}

TEST_F(Commands, KeyPressFiresForTheFirstKeyDownThenWaits) {
  auto* press = Make<TKeyPress>(57);
  AddLog(press->OnKeyDown, 1);
  // Letters in Keys match the upper-case key codes, so "zx" watches 'Z' and 'X'.
  press->Keys = "zx";
  press->RefireDelay = 0.5f;
  App->Time = 1.0f;
  press->Execute();
  EXPECT_TRUE(Log().empty());
  SetKeyState('Z', true);
  SetKeyState('X', true);
  // With both keys down, one firing is made, for the first key in Keys (index 0).
  press->Execute();
  EXPECT_EQ(Log().size(), 1u);
  EXPECT_EQ(press->FiredKeyIndex, 0);

  SetKeyState('Z', false);
  App->Time = 1.25f;
  // 1.25 is less than RefireDelay after the firing at 1.0, so nothing fires until 1.5, when only X
  // is still down.
  press->Execute();  // too soon
  App->Time = 1.5f;
  press->Execute();
  EXPECT_EQ(Log().size(), 2u);
  EXPECT_EQ(press->FiredKeyIndex, 1);

  // A copy starts with no firing behind it, but with the template's keys.
  auto* copy = static_cast<TKeyPress*>(Clone(press));
  Owned.push_back(copy);
  EXPECT_EQ(copy->LastFiringTime, 0.0f);
  EXPECT_EQ(copy->RefireDelay, 0.5f);
}

TEST_F(Commands, KeyPressWithoutKeysWatchesItsSingleKey) {
  auto* press = Make<TKeyPress>(57);
  AddLog(press->OnKeyDown, 1);
  SetKeyState(' ', true);
  // SingleKey 0 watches no key, so the held space does not fire. SingleKey 32 then fires on both
  // executions.
  press->Execute();  // SingleKey 0: no key at all
  press->SingleKey = 32;
  press->Execute();
  press->Execute();  // RefireDelay 0: every execution while held
  EXPECT_EQ(Log().size(), 2u);
  SetKeyState(38, true);
  // Once Keys is set, SingleKey's space is no longer watched; "^" matches key code 38, which is
  // held, so exactly one firing happens.
  press->Keys = "^";
  TLoggingCommand::Log.clear();
  SetKeyState(' ', false);
  press->Execute();
  EXPECT_EQ(Log().size(), 1u);
}

TEST_F(Commands, TimerCopiesStartAfresh) {
  auto* timer = Make<TJTimer>(59);
  timer->Interval = 0.5f;
  timer->Repeats = 0;
  App->DeltaTime = 0.75f;
  // 0.75 passes the 0.5 interval and Repeats 0 allows one firing, so the timer finishes.
  timer->Execute();
  ASSERT_TRUE(timer->Finished);
  auto* copy = static_cast<TJTimer*>(Clone(timer));
  Owned.push_back(copy);
  EXPECT_FALSE(copy->Finished);
  EXPECT_EQ(copy->Elapsed, 0.0f);
  EXPECT_EQ(copy->Firings, 0);
  EXPECT_EQ(copy->Interval, 0.5f);
}

TEST_F(Commands, RefreshContentMarksAndUpdatesItsComponent) {
  auto* group = Make<TLogicalGroup>(0);
  auto* target = MakeAs<TLoggingCommand>(LoggingCommandId, group->Commands);
  target->Tag = 7;
  auto* refresh = Make<TRefreshContent>(58);
  // RefreshContent with no Component does nothing and must not fail.
  refresh->Execute();  // no component: nothing
  refresh->Component = target;
  group->Changed = group->Commands->Changed = target->Changed = false;
  // Changed is set on the target, its list and the group that owns the list, and the target is
  // updated, which logs "update 7".
  refresh->Execute();
  EXPECT_TRUE(target->Changed);
  EXPECT_TRUE(group->Commands->Changed);
  EXPECT_TRUE(group->Changed);
  EXPECT_EQ(Log(), std::vector<std::string>{"update 7"});
}

}  // namespace
}  // namespace vanu::test
