// vanu-tool capture --watch and --trace, run as the built program: values
// as a table on stdout, events on stderr, names as the project text gives
// them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/run_process.h"
#include "tools/tool_test_support.h"

namespace vanu {
namespace {

const std::string Tool = VANU_BINARY_DIR "/vanu-tool";

// At 10 frames per second every frame's DeltaTime is 0.1: the ball moves
// by (0.1, -0.2) a frame and Score counts the frames; a Gem clone spawned
// on frame 1 removes itself on frame 2.
const char* const GameText = R"(
Application:
  WindowWidth: 64
  WindowHeight: 48
  Content:
    - DefineVariable: {Name: Score, ValueKind: 1}
    - Model: {Name: Ball, Velocity: [1, -2, 0]}
    - Model:
        Name: Gem
        OnUpdate: [Timer: {Interval: 0.2, Repeats: 0, OnElapsed: [RemoveModel: {}]}]
  States: [AppState: {Name: Playing}]
  OnBegin:
    - SetAppState: {State: Playing}
    - SpawnModel: {Model: Ball, SpawnMode: 1}
  OnUpdate:
    - Expression: {Code: "Score = Score + 1;"}
    - Timer: {Interval: 0.2, Repeats: 0, OnElapsed: [SpawnModel: {Model: Gem}]}
)";

std::string WriteGame() {
  const std::string dir = test::MakeTempDir("capture-watch");
  std::ofstream(dir + "/game.yaml") << GameText;
  return dir;
}

struct TCaptureRun {
  int Status = -1;
  std::string Out, Err;
};

std::string FileText(const std::string& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The two streams apart, through files ("exit" takes the redirection the
// process runner appends).
TCaptureRun Capture(const std::string& dir, const std::string& arguments) {
  const test::TProcess run = test::RunWindowedProcess(Tool + " capture " + arguments + " --fps 10 >" + dir +
                                                      "/stdout.txt 2>" + dir + "/stderr.txt; exit $?");
  return {run.Status, FileText(dir + "/stdout.txt"), FileText(dir + "/stderr.txt")};
}

TEST(CaptureWatch, PrintsTheChosenValuesEveryKthFrame) {
  const std::string dir = WriteGame();
  const TCaptureRun run = Capture(
      dir, dir + "/game.yaml --frames 5 --watch 'App.Time, Score,Ball.Position' --watch-every 2 -o " + dir + "/out");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out,
            " frame      App.Time         Score  Ball.Position.x  Ball.Position.y  Ball.Position.z\n"
            "     0           0.1             1              0.1             -0.2                0\n"
            "     2           0.3             3              0.3             -0.6                0\n"
            "     4           0.5             5              0.5               -1                0\n");
}

TEST(CaptureWatch, TracesEventsByTheTextsNames) {
  const std::string dir = WriteGame();
  const TCaptureRun run = Capture(dir, dir + "/game.yaml --frames 3 --trace -o " + dir + "/out");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Err.find("start-up: state Playing\n"
                            "start-up: spawn Ball\n"
                            "frame 1: spawn a clone of Gem\n"
                            "frame 2: remove a clone of Gem\n"),
            std::string::npos)
      << run.Err;
}

// A block carries no names: its components go by those 'vanu-tool dump'
// gives, and without one by their place in the project.
TEST(CaptureWatch, ABlockUsesTheNamesOfItsDump) {
  const std::string dir = WriteGame();
  ASSERT_EQ(test::RunProcess(Tool + " build " + dir + "/game.yaml -o " + dir + "/game.dat").Status, 0);
  const TCaptureRun run = Capture(dir, dir + "/game.dat --frames 1 --trace --watch DefineVariable_3 -o " + dir + "/out");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Err.find("start-up: state AppState_1\n"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Out, " frame  DefineVariable_3\n     0                 1\n");
  // The text's names are not there, and the message says why.
  const TCaptureRun byTextName = Capture(dir, dir + "/game.dat --frames 1 --watch Score -o " + dir + "/none");
  EXPECT_EQ(byTextName.Status, 1);
  EXPECT_NE(byTextName.Err.find("--watch Score: no component is named 'Score' (a project block keeps no names: give "
                                "the project text (.yaml) to watch by its names, or use the names vanu-tool dump "
                                "shows)"),
            std::string::npos)
      << byTextName.Err;
}

TEST(CaptureWatch, NamesThatDoNotResolveStopBeforeTheGameStarts) {
  const std::string dir = WriteGame();
  struct TCase {
    const char* Options;
    const char* Message;
  } cases[] = {
      {"--watch Scroe", "--watch Scroe: no component is named 'Scroe' (did you mean 'Score'?)"},
      {"--watch App.Tme", "has no property 'Tme' (did you mean 'Time'?)"},
      {"--watch Gem", "'Gem' is a Model; name one of its properties, as in Gem.Property"},
      {"--watch Gem.OnUpdate", "Gem.OnUpdate holds no number to watch"},
      {"--watch Ball.Position.w", "Ball.Position has the elements x, y, z, not 'w'"},
      {"--watch Ball.Position.x.y", "expected Name, Name.Property or Name.Property.element"},
      {"--watch Score,", "--watch : expected Name"},
      {"--watch Score --watch-every 0", "bad option --watch-every 0: expected a frame count from 1"},
      {"--watch-every 2", "--watch-every needs --watch"},
  };
  for (const TCase& c : cases) {
    const TCaptureRun run = Capture(dir, dir + "/game.yaml --frames 3 " + c.Options + " -o " + dir + "/none");
    EXPECT_EQ(run.Status, 1) << c.Options;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Options << "\n" << run.Err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/none")) << c.Options;
  }
}

}  // namespace
}  // namespace vanu
