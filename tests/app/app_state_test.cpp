/*
 * Tests TSetAppState through the AppTest fixture. Each of two states logs a tagged entry on enter
 * and on exit, and records the current state on exit, so tests read the order of the exit and
 * enter lists and what was current during them.
 */
#include "app/app_state.h"

#include <gmock/gmock.h>

#include "tests/app/app_fixture.h"

namespace vanu::test {

namespace {

using testing::ElementsAre;

class AppStateTest : public AppTest {
 protected:
  AppStateTest() {
    A = AddState();
    B = AddState();
    for (TAppState* s : {A, B}) {
      // Tags: A enters 11 and exits 12; B enters 21 and exits 22.
      const int32_t base = s == A ? 10 : 20;
      AddLog(s->OnEnter, base + 1);
      AddLog(s->OnExit, base + 2);
      // Added after the exit log, so it captures the state that is current while OnExit runs.
      Make(RecordAppId, s->OnExit);
    }
  }
  void SwitchTo(TJComponent* state) {
    auto* command = MakeAs<TSetAppState>(63, App->OnUpdate);
    command->State = state;
    command->Execute();
  }
  TAppState* A = nullptr;
  TAppState* B = nullptr;
};

TEST_F(AppStateTest, DefaultsLetModelsAndCollisionsRun) {
  EXPECT_EQ(A->ModelsActive, 255);
  EXPECT_EQ(A->CollisionsActive, 255);
  EXPECT_EQ(App->CurrentState, nullptr);
}

TEST_F(AppStateTest, SwitchRunsOldExitThenNewEnterWithTheNewStateCurrent) {
  SwitchTo(A);
  EXPECT_THAT(TLoggingCommand::Log, ElementsAre("execute 11"));
  TLoggingCommand::Log.clear();
  SwitchTo(B);
  EXPECT_EQ(App->CurrentState, B);
  EXPECT_THAT(TLoggingCommand::Log, ElementsAre("execute 12", "execute 21"));
  // Only one entry: A's first entry ran no OnExit, and B's OnExit has not run.
  EXPECT_THAT(TRecordApp::States, ElementsAre(B));  // A's OnExit already sees B
}

TEST_F(AppStateTest, SwitchingToTheCurrentStateRunsBothLists) {
  SwitchTo(A);
  TLoggingCommand::Log.clear();
  SwitchTo(A);
  EXPECT_EQ(App->CurrentState, A);
  EXPECT_THAT(TLoggingCommand::Log, ElementsAre("execute 12", "execute 11"));
}

TEST_F(AppStateTest, NullOrNonStateTargetLeavesNoStateActive) {
  // The logging command is a component but not a TAppState. Both targets run A's exit and leave no
  // state current.
  for (TJComponent* target : {static_cast<TJComponent*>(nullptr), Make(LoggingCommandId, App->Content)}) {
    SwitchTo(A);
    TLoggingCommand::Log.clear();
    SwitchTo(target);
    EXPECT_EQ(App->CurrentState, nullptr);
    EXPECT_THAT(TLoggingCommand::Log, ElementsAre("execute 12"));
  }
}

// The message names the element whose list starts the circle again.
TEST_F(AppStateTest, StateEnteringItselfFromOnEnterEndsTheGameNamingTheSwitch) {
  // A's OnEnter now holds the log at [0] and this switch at [1], so entering A re-enters A without
  // end, and the message names OnEnter[1].
  MakeAs<TSetAppState>(63, A->OnEnter)->State = A;
  EXPECT_EXIT(SwitchTo(A), testing::ExitedWithCode(1),
              "App.States\\[0\\].OnEnter\\[1\\] \\(SetAppState\\): command lists start each other without end "
              "\\(more than .+ nested\\)");
}

}  // namespace
}  // namespace vanu::test
