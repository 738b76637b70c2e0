// Observers only observe: every example captured headless with and without
// each of --trace, --watch, --save, --gif and --wav (vanu-tool capture, and
// the player's --capture) gives the same frames and the same sound, byte for
// byte. A run is short, but long enough for the examples' timers, spawns and
// random draws to start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/headless.h"
#include "support/run_process.h"

namespace vanu {
namespace {

namespace fs = std::filesystem;

constexpr int Frames = 12;  // at 10 frames per second
constexpr int LastFrame = Frames - 1;

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string AllFrames() {
  std::string list;
  for (int frame = 0; frame < Frames; ++frame) list += (frame ? "," : "") + std::to_string(frame);
  return list;
}

class Observers : public testing::TestWithParam<std::string> {
 protected:
  std::string Dir = testing::TempDir() + "vanu-observers-" + GetParam() + "-" + std::to_string(getpid());
  ~Observers() override { fs::remove_all(Dir); }

  // Runs `command` followed by the directory Dir/<run>; fails the test when
  // it fails.
  std::string Run(const std::string& run, const std::string& command) {
    const std::string out = Dir + "/" + run;
    const test::TProcess process = test::RunWindowedProcess(command + out);
    EXPECT_EQ(process.Status, 0) << command << "\n" << process.Output;
    return out;
  }
  std::string Capture(const std::string& run, const std::string& options) {
    const std::string yaml = std::string(VANU_SOURCE_DIR) + "/examples/" + GetParam() + ".yaml";
    return Run(run, std::string(VANU_BINARY_DIR) + "/vanu-tool capture " + yaml + " --frames " +
                        std::to_string(Frames) + " --fps 10 " + options + " -o ");
  }
};

TEST_P(Observers, NeverChangeTheFramesOrTheSound) {
  const std::string plain = Capture("plain", "--save " + AllFrames());
  const std::string plainSound = FileBytes(plain + "/sound.wav");
  ASSERT_FALSE(plainSound.empty());
  struct TObserved {
    const char* Name;
    std::string Options;
    bool AllSaved;
  };
  const TObserved observed[] = {
      {"trace", "--trace --save " + AllFrames(), true},
      {"watch", "--watch App.Time,App.DeltaTime --save " + AllFrames(), true},
      {"gif", "--gif " + Dir + "/run.gif --save " + AllFrames(), true},
      {"save", "", false},  // the last frame only
  };
  for (const TObserved& run : observed) {
    SCOPED_TRACE(run.Name);
    const std::string dir = Capture(run.Name, run.Options);
    for (int frame = run.AllSaved ? 0 : LastFrame; frame < Frames; ++frame)
      EXPECT_TRUE(FileBytes(HeadlessFramePath(dir, frame)) == FileBytes(HeadlessFramePath(plain, frame)))
          << "frame " << frame;
    EXPECT_TRUE(FileBytes(dir + "/sound.wav") == plainSound);
  }
  // The player, from the block the build made, with its sound mixed but not
  // written, and written.
  const std::string block = std::string(VANU_BINARY_DIR) + "/examples/" + GetParam() + ".dat";
  if (!fs::exists(block)) return;
  const std::string player = std::string(VANU_BINARY_DIR) + "/vanu " + block + " --frames=" +
                             std::to_string(Frames) + " --fps=10 --save=" + std::to_string(LastFrame);
  const std::string silent = Run("player", player + " --capture=");
  const std::string sounding = Run("player-wav", player + " --wav=" + Dir + "/player.wav --capture=");
  for (const std::string& dir : {silent, sounding})
    EXPECT_TRUE(FileBytes(HeadlessFramePath(dir, LastFrame)) == FileBytes(HeadlessFramePath(plain, LastFrame)))
        << dir;
  EXPECT_TRUE(FileBytes(Dir + "/player.wav") == plainSound);
}

std::vector<std::string> Examples() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(std::string(VANU_SOURCE_DIR) + "/examples"))
    if (entry.path().extension() == ".yaml") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Examples, Observers, testing::ValuesIn(Examples()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace vanu
