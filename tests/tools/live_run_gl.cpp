// vanu-tool run --live, in-process on the headless window: saves of the
// project file on disk replace the game or, when they do not build, leave it
// playing under the build's message.
#include "tools/live_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/audio_output.h"
#include "platform/clock.h"
#include "platform/frame_capture.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "runtime/init_subsystems.h"
#include "tools/tool_test_support.h"

namespace vanu {
namespace {

namespace fs = std::filesystem;

// A game that clears its window to `colour`; `extra` is appended as written.
std::string GameText(const std::string& colour, int width, const std::string& extra = "") {
  return "Application:\n  WindowWidth: " + std::to_string(width) + "\n  WindowHeight: 48\n  ClearColor: [" +
         colour + ", 1]\n" + extra;
}

void Save(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct TPixels {
  std::vector<uint8_t> Rgba;
  // "r,g,b" of the pixel at x, y from the top left.
  std::string At(int32_t x, int32_t y) const {
    const size_t i = (static_cast<size_t>(y) * ScreenWidth() + x) * 4;
    return std::to_string(Rgba[i]) + "," + std::to_string(Rgba[i + 1]) + "," + std::to_string(Rgba[i + 2]);
  }
};

TEST(LiveRun, EachSaveReplacesTheGameAndOneThatDoesNotBuildKeepsItUnderItsMessage) {
  InitSubsystems();
  LoadOpenGL(OpenGLLibraryName);
  EnableHeadless();
  UseVirtualClock(true);
  UseVirtualAudioOutput(true);
  const std::string dir = test::MakeTempDir("live-run");
  const std::string path = dir + "/game.yaml";
  Save(path, GameText("1, 0, 0", 64));

  TLiveRun run;
  run.ProjectPath = path;
  run.Live = true;
  run.Watch.PollSeconds = 0;  // look at every frame
  TPixels frame;
  run.FrameDrawn = [&frame] { ReadFramePixels(frame.Rgba); };
  std::ostringstream err;
  ASSERT_TRUE(StartLiveRun(run, err)) << err.str();
  ASSERT_TRUE(LiveFrame(run, err));
  EXPECT_EQ(frame.At(32, 24), "255,0,0");

  struct Step {
    const char* What;
    std::function<void()> Save;
    const char* Colour;   // the bottom row's, under any message
    const char* Message;  // how the message starts; "" for none
  };
  const Step steps[] = {
      // A good save: a new game, in the window of the old one.
      {"green", [&] { Save(path, GameText("0, 1, 0", 200)); }, "0,255,0", ""},
      {"a typo", [&] { Save(path, GameText("0, 0, 1", 64, "  Captoin: \"x\"\n")); }, "0,255,0",
       ":5:3: Application has no property 'Captoin' (did you mean 'Caption'?)"},
      {"half written", [&] { Save(path, "Application:\n  ClearColor: [0, 0,"); }, "0,255,0", ":"},
      {"removed", [&] { fs::remove(path); }, "0,255,0", ": cannot read the file: it does not exist"},
      {"a directory", [&] { fs::create_directory(path); }, "0,255,0", ": cannot read the file: it is a directory"},
      {"blue",
       [&] {
         fs::remove(path);
         Save(path, GameText("0, 0, 1", 64));
       },
       "0,0,255", ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.What);
    step.Save();
    err.str("");
    ASSERT_TRUE(LiveFrame(run, err));
    EXPECT_EQ(ScreenWidth(), 64);
    EXPECT_EQ(ScreenHeight(), 48);
    EXPECT_EQ(frame.At(32, 47), step.Colour);
    if (*step.Message) {
      EXPECT_EQ(run.Message.rfind(path + step.Message, 0), 0u) << run.Message;
      EXPECT_NE(err.str().find(path + step.Message), std::string::npos) << err.str();
      // The message band covers the top of the window.
      EXPECT_NE(frame.At(32, 2), step.Colour);
    } else {
      EXPECT_EQ(run.Message, "");
      EXPECT_EQ(frame.At(32, 2), step.Colour);
    }
  }
  // A file the text names is watched too: saving it builds a new game.
  Save(dir + "/organ.raw", "abcd");
  Save(path, GameText("0, 0, 1", 64, "  Content: [Sound: {SampleData: {File: organ.raw}}]\n"));
  ASSERT_TRUE(LiveFrame(run, err));
  const TJApplication* before = run.Game;
  Save(dir + "/organ.raw", "abcdef");
  ASSERT_TRUE(LiveFrame(run, err));
  EXPECT_NE(run.Game, before);
  EXPECT_EQ(run.Message, "");
  EndLiveRun(run);
  UseVirtualAudioOutput(false);
  UseVirtualClock(false);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vanu
