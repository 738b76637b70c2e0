// The player's --trace, run as a user would: each state change, spawn and
// removal on stderr, named by its place in the project (a block has no
// names).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace {

TEST(PlayerTrace, PrintsEachEventWithItsFrame) {
  const std::string dir = vanu::test::MakeTempDir("player-trace");
  std::ofstream(dir + "/game.yaml") << R"(
Application:
  WindowWidth: 64
  WindowHeight: 48
  Content:
    - Model:
        Name: Gem
        OnUpdate: [RemoveModel: {}]
  States: [AppState: {Name: Playing}]
  OnBegin: [SetAppState: {State: Playing}]
  OnUpdate:
    - Timer: {Interval: 0.2, Repeats: 0, OnElapsed: [SpawnModel: {Model: Gem}]}
)";
  const std::string bin = VANU_BINARY_DIR;
  ASSERT_EQ(vanu::test::RunProcess(bin + "/vanu-tool build " + dir + "/game.yaml -o " + dir + "/game.dat").Status, 0);
  const vanu::test::TProcess run = vanu::test::RunWindowedProcess(
      vanu::test::PlayerCommandLine() + " " + dir + "/game.dat --trace --capture=" + dir + "/shots --frames=3 --fps=10");
  EXPECT_EQ(run.Status, 0) << run.Output;
  // The frames written follow on stdout.
  EXPECT_EQ(run.Output.substr(0, run.Output.find("wrote")),
            "start-up: state App.States[0] (AppState)\n"
            "frame 1: spawn a clone of App.Content[0] (Model)\n"
            "frame 1: remove a clone of App.Content[0] (Model)\n");
}

}  // namespace
