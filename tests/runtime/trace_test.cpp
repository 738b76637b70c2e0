/*
 * Checks the --trace output and how the option is read. Once StartTrace is called, state changes,
 * spawns and removals each print one line to stderr, tagged start-up or with the frame number. The
 * callback given to StartTrace names a model, and a model with no name is printed by its path in
 * the project. StopTrace ends the output, and the fixture calls it so tracing never outlives a
 * test.
 */
#include "runtime/trace.h"
#include "runtime/player_options.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "tests/models/models_fixture.h"

namespace vanu::test {
namespace {

class TraceTest : public ModelsTest {
 protected:
  ~TraceTest() override { StopTrace(); }
};

TEST_F(TraceTest, PrintsStatesSpawnsAndRemovalsWithTheirFrame) {
  TModel* gem = AddTemplate();
  TModel* paddle = AddTemplate();
  auto* state = MakeAs<TAppState>(62, App->States);
  auto* enter = MakeAs<TSetAppState>(63, App->OnBegin);
  enter->State = state;
  // Only the gem gets a name; the paddle returns an empty string, so it is printed by its path.
  StartTrace([gem](const TJComponent* c) { return c == gem ? std::string("Gem") : std::string(); });
  testing::internal::CaptureStderr();
  enter->Execute();
  Spawn(paddle, 1);
  // The lines before this point carry start-up; those after it carry frame 7.
  App->FrameNumber = 7;
  TModel* clone = Spawn(gem);
  // A clone of a clone is still named after the project's model.
  ModelContext.CurrentModel = clone;
  AddSpawn(clone)->Execute();
  TModel* second = Live(0).Last();
  RunRemoveModel(second);
  RunRemoveModel(paddle);
  enter->State = nullptr;
  enter->Execute();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "start-up: state App.States[0] (AppState)\n"
            "start-up: spawn App.Content[1] (Model)\n"
            "frame 7: spawn a clone of Gem\n"
            "frame 7: spawn a clone of Gem\n"
            "frame 7: remove a clone of Gem\n"
            "frame 7: remove App.Content[1] (Model)\n"
            "frame 7: no state\n");

  StopTrace();
  testing::internal::CaptureStderr();
  enter->Execute();
  // After StopTrace, state changes and spawns print nothing.
  Spawn(gem);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(TakeTraceArgument, TakesItOutWhereverItStands) {
  std::vector<std::string> args = {"vanu", "game.dat", "--trace", "-s"};
  const auto takeTrace = [](std::vector<std::string>& args) {
    TPlayerOptions options;
    TakePlayerOptions(args, options);
    return options.Trace;
  };
  // --trace is taken from the middle of the list. A second call returns false because the option
  // is no longer there.
  EXPECT_TRUE(takeTrace(args));
  EXPECT_EQ(args, (std::vector<std::string>{"vanu", "game.dat", "-s"}));
  EXPECT_FALSE(takeTrace(args));
}

}  // namespace
}  // namespace vanu::test
