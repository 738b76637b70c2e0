#include "runtime/headless.h"

#include <gmock/gmock.h>

#include <fstream>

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
      {{"vanu", "--capture=d", "--keys="}, "bad option --keys=: expected a key script file"},
      {{"vanu", "--capture=d", "--keys=/no/such/keys.txt"}, "the key script /no/such/keys.txt does not exist"},
      {{"vanu", "--keys=/no/such/keys.txt"}, "the key script /no/such/keys.txt does not exist"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.Args;
    THeadlessRun run;
    EXPECT_EXIT(TakeHeadlessArguments(args, run), testing::ExitedWithCode(1), c.Message) << args.back();
  }
}

// A script is read whole before the game starts: its first bad line, or its
// size, is the one message.
TEST(TakeHeadlessArgumentsDeathTest, KeyScriptsAreCheckedBeforeTheRun) {
  const std::string dir = testing::TempDir();
  const std::string bad = dir + "/bad-keys.txt", huge = dir + "/huge-keys.txt", good = dir + "/keys.txt";
  std::ofstream(bad) << "10 down Space\n# Shift is no key here\n12 down Shfit\n";
  std::ofstream(huge) << std::string(MaxKeyScriptBytes + 1, '#');
  std::ofstream(good) << "10 down Space\n";
  for (const auto& [file, message] : {std::pair{bad, bad + ":3: unknown key 'Shfit'"},
                                      std::pair{huge, std::string("is 1048577 bytes, more than the 1 MiB")}}) {
    std::vector<std::string> args = {"vanu", "--capture=d", "--keys=" + file};
    THeadlessRun run;
    EXPECT_EXIT(TakeHeadlessArguments(args, run), testing::ExitedWithCode(1), message);
  }
  std::vector<std::string> args = {"vanu", "--capture=d", "--keys=" + good};
  THeadlessRun run;
  EXPECT_TRUE(TakeHeadlessArguments(args, run));
  ASSERT_EQ(run.Input.size(), 1u);
  EXPECT_EQ(run.Input[0].Frame, 10);
}

TEST(HeadlessFramePath, NumbersFramesWithFiveDigits) {
  EXPECT_EQ(HeadlessFramePath("shots", 7), "shots/frame_00007.png");
  EXPECT_EQ(HeadlessFramePath("shots/", 123456), "shots/frame_123456.png");
}

}  // namespace
}  // namespace vanu
