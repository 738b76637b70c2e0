// The demo's frame rate in the Windows player under Wine against the Linux
// player, on the same scene: each plays the demo headless (--capture, which
// runs frames as fast as they come, one picture saved), once for a few
// frames and once for 300 more; the difference leaves start-up out (Wine's
// own start, the window, loading), so what is left is the frames alone.
// Counted in processor time of each player and every process it waited for
// (Mesa's threads, Wine's loader): on a shared machine wall time measures the
// other processes too, and the Linux player's headless window idles for a
// part of each frame that is no work of the frame (wall time makes the
// Windows player look about twice as fast). Wine's server, a process of its
// own, is left out; the wall-time rates are shown beside ("wall_...").
// Needs the Windows build (win32/ in this build: make windows) and an X
// display with OpenGL (scripts/run-bench.sh starts one).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace vanu {
namespace {

const std::string Build = VANU_BINARY_DIR;

struct TSpent {
  double Wall = 0;
  double Processor = 0;  // of the program and everything it waited for
};

double ChildrenSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Runs `command` (the player's words) on the demo for `frames` frames.
TSpent PlayDemo(std::vector<std::string> command, int frames, bool& failed) {
  for (std::string arg : {Build + "/examples/demo.dat", "--capture=" + Build + "/bench-windows-player",
                          "--frames=" + std::to_string(frames), std::string("--save=0")})
    command.push_back(arg);
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  const double processor = ChildrenSeconds();
  const auto start = std::chrono::steady_clock::now();
  // What they print ("wrote ...") would come between the benchmark's lines.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&quiet);
  failed = failed || status != 0;
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          ChildrenSeconds() - processor};
}

// Frames a second over 300 frames, start-up left out.
TSpent FrameRate(const std::vector<std::string>& command, bool& failed) {
  const TSpent few = PlayDemo(command, 60, failed), more = PlayDemo(command, 360, failed);
  return {300 / (more.Wall - few.Wall), 300 / (more.Processor - few.Processor)};
}

void BM_DemoFrameRateWindowsUnderWineVsLinux(benchmark::State& state) {
  const std::string windows = Build + "/win32/vanu.exe";
  if (!std::filesystem::exists(windows)) return state.SkipWithError((windows + " is not built (make windows)").c_str());
  if (!std::getenv("DISPLAY")) return state.SkipWithError("needs an X display");
  // Mesa otherwise waits for the screen's refresh at each swap (where the
  // driver asks it to): the frames must come as fast as they are made.
  setenv("vblank_mode", "0", 1);
  bool failed = false;
  TSpent linux, wine;
  for (auto _ : state) {
    linux = FrameRate({Build + "/vanu"}, failed);
    wine = FrameRate({VANU_SOURCE_DIR "/scripts/wine-run.sh", Build + "/win32/wine-prefix", windows}, failed);
  }
  if (failed) return state.SkipWithError("a player failed to play the demo");
  state.counters["fps_linux"] = linux.Processor;
  state.counters["fps_windows"] = wine.Processor;
  state.counters["ratio_windows_vs_linux"] = wine.Processor / linux.Processor;
  state.counters["wall_fps_linux"] = linux.Wall;
  state.counters["wall_fps_windows"] = wine.Wall;
}
BENCHMARK(BM_DemoFrameRateWindowsUnderWineVsLinux)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vanu
