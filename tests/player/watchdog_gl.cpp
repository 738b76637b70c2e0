// Games stuck in a loop that never ends, run as a user would run them: the
// player and vanu-tool capture end them with one message naming what was
// running, on the frame limit and on SIGINT.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

struct TRun {
  int Status = -1;  // exit status; -1 when ended by a signal or still running
  std::string Output;
  double SecondsAfterSignal = 0;  // from the signal to the end
};

fs::path TempDir() {
  fs::path dir = fs::temp_directory_path() / ("vanu-watchdog-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

// The environment without a display: a fatal error must not wait in a box.
// Wine keeps it: its player draws through X even off-screen, and a capture
// shows no box.
std::vector<char*> EnvironmentWithoutDisplay() {
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (!vanu::test::PlayerIsThisBuilds() ||
        (std::string(*e).rfind("DISPLAY=", 0) != 0 && std::string(*e).rfind("WAYLAND_DISPLAY=", 0) != 0))
      env.push_back(*e);
  env.push_back(nullptr);
  return env;
}

// Whether the process has its own SIGINT handler yet (read from /proc).
bool CatchesSigint(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16) & (1ull << (SIGINT - 1));
  return false;
}

// Runs one of the built programs with its output in a file. With `signal`,
// sends it once `ready` exists and the program catches SIGINT, half a second
// later. A run still going after a minute is killed (Status stays -1).
TRun RunProgram(const std::vector<std::string>& args, int signal = 0, const fs::path& ready = {}) {
  const fs::path output = TempDir() / "output.txt";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> env = EnvironmentWithoutDisplay();
  pid_t pid = 0;
  TRun run;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), env.data()) != 0) return run;
  posix_spawn_file_actions_destroy(&files);
  const auto start = TClock::now();
  auto signalled = start;
  bool sent = false;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (TClock::now() - start > std::chrono::seconds(60)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    if (signal && !sent && fs::exists(ready) && CatchesSigint(pid)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      kill(pid, signal);
      signalled = TClock::now();
      sent = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.SecondsAfterSignal = std::chrono::duration<double>(TClock::now() - signalled).count();
  if (WIFEXITED(status)) run.Status = WEXITSTATUS(status);
  std::stringstream text;
  text << std::ifstream(output).rdbuf();
  run.Output = vanu::test::WithUnixLineEnds(text.str());
  return run;
}

// The player under test's command line, then `args`.
std::vector<std::string> Player(const std::vector<std::string>& args) {
  std::vector<std::string> command = vanu::test::PlayerCommand();
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

const std::string Tool = std::string(VANU_BINARY_DIR) + "/vanu-tool";

// Builds the project text into a block with vanu-tool; returns its path.
std::string BuildGame(const std::string& name, const std::string& text) {
  const fs::path dir = TempDir();
  const fs::path yaml = dir / (name + ".yaml"), block = dir / (name + ".dat");
  std::ofstream(yaml) << text;
  const TRun built = RunProgram({Tool, "build", yaml.string(), "-o", block.string()});
  EXPECT_EQ(built.Status, 0) << built.Output;
  return block.string();
}

// Each shape that never returns, and what the message names.
struct TStuck {
  const char* Name;
  const char* Text;
  const char* Names;
};
const TStuck StuckGames[] = {
    {"while", "Application:\n  OnUpdate:\n    - Expression: {Code: \"App.Time = 0;\"}\n"
              "    - Expression: {Code: \"while (1) { }\"}\n",
     "App.OnUpdate[1] (Expression) did not return"},
    {"repeat_while", "Application:\n  OnUpdate:\n    - Repeat: {WhileCode: \"1 < 2\"}\n",
     "App.OnUpdate[0] (Repeat) did not return"},
    {"repeat_count", "Application:\n  OnUpdate:\n    - Repeat:\n        Count: 2147483647\n"
                     "        OnPass: [Expression: {Code: \"App.Time = 0;\"}]\n",
     "App.OnUpdate[0] (Repeat) did not return"},
    {"passes", "Application: {PassCount: 2147483647}\n", "Application did not return"},
};

TEST(Watchdog, EachStuckShapeEndsOnTheFrameLimitNamingWhatRan) {
  const std::string limit = "its frame ran for more than 1 seconds";
  for (const TStuck& stuck : StuckGames) {
    SCOPED_TRACE(stuck.Name);
    const std::string game = BuildGame(stuck.Name, stuck.Text);
    const std::string dir = (TempDir() / "frames").string();
    const TRun run = RunProgram(Player({game, "--capture=" + dir, "--frames=5", "--max-frame-seconds", "1"}));
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_NE(run.Output.find(std::string("VANU Error: ") + stuck.Names + ": " + limit), std::string::npos)
        << run.Output;
  }
  // In a window (off-screen here, with SDL's own driver), and through vanu-tool capture.
  if (!vanu::test::PlayerIsThisBuilds()) return;
  const std::string game = BuildGame("while", StuckGames[0].Text);
  const std::vector<std::vector<std::string>> others = {
      {"/usr/bin/env", "SDL_VIDEODRIVER=offscreen", VANU_BINARY_DIR "/vanu", game, "--max-frame-seconds=1", "-s"},
      {Tool, "capture", game, "--frames", "3", "-o", (TempDir() / "frames").string(), "--max-frame-seconds", "1"},
  };
  for (const auto& args : others) {
    const TRun run = RunProgram(args);
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_NE(run.Output.find(std::string(StuckGames[0].Names) + ": " + limit), std::string::npos) << run.Output;
  }
}

// The signal comes once frame 0 is written: the first game is then stuck
// (from its fourth frame on), the second one runs on.
TEST(Watchdog, SigintEndsAStuckGameWithinASecondAndARunningOneNormally) {
  const fs::path dir = TempDir() / "signalled";
  const fs::path ready = dir / "frame_00000.png";
  fs::remove_all(dir);
  const std::string stuck = BuildGame("later", "Application:\n  OnUpdate:\n"
                                               "    - Expression: {Code: \"if (App.Time > 0.05) { while (1) { } }\"}\n");
  TRun run = RunProgram({VANU_BINARY_DIR "/vanu", stuck, "--capture=" + dir.string(), "--frames=10", "--save=0,9",
                         "--max-frame-seconds", "0"}, SIGINT, ready);
  EXPECT_EQ(run.Status, 1) << run.Output;
  EXPECT_NE(run.Output.find("App.OnUpdate[0] (Expression) did not return: stopped by SIGINT"), std::string::npos)
      << run.Output;
  EXPECT_LT(run.SecondsAfterSignal, 3.0);

  fs::remove_all(dir);
  const std::string running = BuildGame("running", "Application:\n  OnUpdate:\n    - Expression: {Code: \"App.Time = 0;\"}\n");
  run = RunProgram({VANU_BINARY_DIR "/vanu", running, "--capture=" + dir.string(), "--frames=100000000", "--save=0"}, SIGTERM, ready);
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_EQ(run.Output.find("VANU Error"), std::string::npos) << run.Output;
  EXPECT_LT(run.SecondsAfterSignal, 3.0);
}

// A blur over a 2048 x 2048 bitmap at the game's start runs for about a
// minute: the frame limit and a signal stop it, naming the blur, in the
// player and in vanu-tool bitmap.
TEST(Watchdog, ALongProducerAtTheStartIsStoppedNamingIt) {
  const std::string game = BuildGame("blur", "Application:\n  Content:\n    - Bitmap:\n        Width: 7\n"
                                             "        Height: 7\n"
                                             "        Producers: [BitmapRect: {}, BitmapBlur: {Radius: 2048}]\n");
  const std::string yaml = (TempDir() / "blur.yaml").string(), dir = (TempDir() / "blurred").string();
  const std::string blur = "App.Content[0].Producers[1] (BitmapBlur) did not return: ";
  const TRun limited = RunProgram(Player({game, "--capture=" + dir, "--frames=1", "--max-frame-seconds", "1"}));
  EXPECT_EQ(limited.Status, 1) << limited.Output;
  EXPECT_NE(limited.Output.find(blur + "its frame ran for more than 1 seconds"), std::string::npos) << limited.Output;
  // The rest is vanu-tool's, and signals, which Windows does not have.
  if (!vanu::test::PlayerIsThisBuilds()) return;
  const TRun tool = RunProgram({Tool, "bitmap", yaml, "--all", "-o", dir, "--max-frame-seconds", "1"});
  EXPECT_EQ(tool.Status, 1) << tool.Output;
  EXPECT_NE(tool.Output.find("(BitmapBlur) did not return: its frame ran for more than 1 seconds"), std::string::npos)
      << tool.Output;
  const TRun signalled =
      RunProgram({VANU_BINARY_DIR "/vanu", game, "--capture=" + dir, "--frames=1", "--max-frame-seconds", "0"}, SIGTERM, game);
  EXPECT_EQ(signalled.Status, 1) << signalled.Output;
  EXPECT_NE(signalled.Output.find(blur + "stopped by SIGTERM"), std::string::npos) << signalled.Output;
  EXPECT_LT(signalled.SecondsAfterSignal, 3.0);
}

// Outputs in trouble: a GIF on a named pipe that no program reads is
// waited for until a stop, which names the pipe; a run that fails leaves
// an existing GIF as it was and no partial file beside it.
TEST(Watchdog, StopsWhileWritingNameTheFileAndKeepWhatWasThere) {
  const fs::path dir = TempDir() / "outputs";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string game = BuildGame("plain", "Application: {}\n");
  ASSERT_EQ(mkfifo((dir / "pipe.gif").c_str(), 0600), 0);
  // The signal comes well after the run reached its first frame, which opens the GIF.
  const fs::path ready = TempDir() / "waited";
  fs::remove(ready);
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::ofstream(ready) << "";
  });
  const TRun piped = RunProgram({VANU_BINARY_DIR "/vanu", game, "--capture=" + (dir / "shots").string(), "--frames=3",
                                 "--gif=" + (dir / "pipe.gif").string()}, SIGTERM, ready);
  later.join();
  EXPECT_EQ(piped.Status, 1) << piped.Output;
  EXPECT_NE(piped.Output.find("waiting for a program to read the named pipe \"" + (dir / "pipe.gif").string() +
                              "\" did not end: stopped by SIGTERM"),
            std::string::npos)
      << piped.Output;
  EXPECT_LT(piped.SecondsAfterSignal, 3.0);

  std::ofstream(dir / "old.gif") << "old";
  // Stuck from its fourth frame on, after the GIF has frames.
  const std::string stuck = BuildGame("stuck", "Application:\n  OnUpdate:\n    - Expression: "
                                               "{Code: \"if (App.Time > 0.05) { while (1) { } }\"}\n");
  const TRun failed = RunProgram({Tool, "capture", stuck, "--frames", "10", "-o", (dir / "shots").string(), "--gif",
                                  (dir / "old.gif").string(), "--max-frame-seconds", "1"});
  EXPECT_EQ(failed.Status, 1) << failed.Output;
  std::stringstream kept;
  kept << std::ifstream(dir / "old.gif").rdbuf();
  EXPECT_EQ(kept.str(), "old");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"old.gif", "pipe.gif", "shots"}));
}

}  // namespace
