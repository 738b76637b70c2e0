// The options and limits of a headless run's sound track. The capture itself
// needs OpenGL: chimes_capture_gl.cpp.
#include <gtest/gtest.h>

#include "app/app_init.h"
#include "runtime/headless.h"
#include "runtime/player_options.h"
#include "core/registry.h"
#include "support/test_components.h"
#include "runtime/game.h"

namespace vanu {
namespace {

TEST(HeadlessSound, WavOptionNamesTheSoundFile) {
  std::vector<std::string> args = {"vanu", "--capture=shots", "--wav=shots/run.wav", "game.dat"};
  TPlayerOptions runOptions;
  THeadlessRun& run = runOptions.Headless;
  EXPECT_TRUE(TakePlayerOptions(args, runOptions));
  EXPECT_EQ(run.WavPath, "shots/run.wav");
  EXPECT_EQ(args, (std::vector<std::string>{"vanu", "game.dat"}));

  std::vector<std::string> none = {"vanu", "--capture=shots"};
  TPlayerOptions silentOptions;
  THeadlessRun& silent = silentOptions.Headless;
  TakePlayerOptions(none, silentOptions);
  EXPECT_EQ(silent.WavPath, "") << "the player writes a WAV only when asked";
}

TEST(HeadlessSoundDeathTest, BadSoundRequestsEndWithOneMessage) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"vanu", "--capture=d", "--wav="}, "bad option --wav=: expected a file name"},
      {{"vanu", "--wav=run.wav"}, "need --capture=DIR"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    TPlayerOptions runOptions;
    EXPECT_EXIT(TakePlayerOptions(args, runOptions), testing::ExitedWithCode(1), c.message);
  }

  // A WAV file's sizes are 32-bit: about 6.7 hours of sound. The run stops
  // before anything starts.
  test::RegisterTestComponents();
  InitApplication();
  auto* app = static_cast<TJApplication*>(CreateComponent(*GetInfoById(61), nullptr));
  THeadlessRun tooLong;
  tooLong.Frames = 2000000;  // 9.3 hours at 60 frames per second
  tooLong.OutputDir = testing::TempDir();
  tooLong.WavPath = testing::TempDir() + "/never.wav";
  EXPECT_EXIT(RunHeadless(app, tooLong), testing::ExitedWithCode(1),
              "the sound of 2000000 frames is too long for a WAV file");
  DestroyApplication(app);
}

}  // namespace
}  // namespace vanu
