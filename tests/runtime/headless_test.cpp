#include "runtime/headless.h"

#include <gmock/gmock.h>

namespace vanu {
namespace {

using testing::ElementsAre;

TEST(TakeHeadlessArguments, TakesItsOptionsAndLeavesTheRest) {
  std::vector<std::string> args = {"vanu", "-s", "--capture=out", "game.dat",
                                   "--frames=10", "--fps=30", "--save=0,9", "/w"};
  THeadlessRun run;
  EXPECT_TRUE(TakeHeadlessArguments(args, run));
  EXPECT_THAT(args, ElementsAre("vanu", "-s", "game.dat", "/w"));
  EXPECT_EQ(run.OutputDir, "out");
  EXPECT_EQ(run.Frames, 10);
  EXPECT_EQ(run.FramesPerSecond, 30.0f);
  EXPECT_THAT(run.SavedFrames, ElementsAre(0, 9));
}

TEST(TakeHeadlessArguments, DefaultsSaveTheLastFrame) {
  std::vector<std::string> args = {"vanu", "--capture=shots", "--frames=3"};
  THeadlessRun run;
  EXPECT_TRUE(TakeHeadlessArguments(args, run));
  EXPECT_THAT(run.SavedFrames, ElementsAre(2));
  EXPECT_EQ(run.FramesPerSecond, 60.0f);
}

TEST(TakeHeadlessArguments, WithoutCaptureEverythingStays) {
  // "--fullscreen" still reaches the switches; so does an unknown option.
  std::vector<std::string> args = {"vanu", "--fullscreen", "--other=1", "game.dat"};
  const std::vector<std::string> before = args;
  THeadlessRun run;
  EXPECT_FALSE(TakeHeadlessArguments(args, run));
  EXPECT_EQ(args, before);
}

TEST(TakeHeadlessArgumentsDeathTest, MalformedOptionsEndWithOneMessage) {
  struct Case {
    std::vector<std::string> Args;
    const char* Message;
  };
  const Case cases[] = {
      {{"vanu", "--capture="}, "bad option --capture=: expected a directory"},
      {{"vanu", "--capture=d", "--frames=0"}, "bad option --frames=0: expected a frame count"},
      {{"vanu", "--capture=d", "--frames=12x"}, "bad option --frames=12x"},
      {{"vanu", "--capture=d", "--fps=-5"}, "bad option --fps=-5"},
      {{"vanu", "--capture=d", "--fps=inf"}, "bad option --fps=inf"},
      {{"vanu", "--capture=d", "--save=1,,2"}, "bad option --save=1,,2"},
      {{"vanu", "--capture=d", "--save=-1"}, "bad option --save=-1"},
      {{"vanu", "--capture=d", "--frames=5", "--save=5"}, "frame 5 is never reached in a run of 5 frames"},
      {{"vanu", "--frames=5"}, "need --capture=DIR"},
      {{"vanu", "--capture=d", "--gif="}, "bad option --gif=: expected a file name"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.Args;
    THeadlessRun run;
    EXPECT_EXIT(TakeHeadlessArguments(args, run), testing::ExitedWithCode(1), c.Message) << args.back();
  }
}

TEST(HeadlessFramePath, NumbersFramesWithFiveDigits) {
  EXPECT_EQ(HeadlessFramePath("shots", 7), "shots/frame_00007.png");
  EXPECT_EQ(HeadlessFramePath("shots/", 123456), "shots/frame_123456.png");
}

}  // namespace
}  // namespace vanu
