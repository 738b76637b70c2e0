// vanu-tool run --live on the bundled demo: from a save of the project file
// to the first frame of the rebuilt game (look at the files, build the text,
// read the block, replace the game in the same window, run its first frame),
// in a hidden window drawn by the real driver. Counters: "ms_save_to_frame"
// (processor time of the whole process: Mesa rasterises on threads of its
// own) and "ratio_vs_300ms", that time plus the file watch's polling
// interval (the longest a save waits to be seen) against the 300 ms an
// author should wait at most.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/audio_output.h"
#include "platform/file_watch.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "runtime/init_subsystems.h"
#include "tools/live_run.h"

namespace vanu {
namespace {

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_LiveReloadOfTheDemo(benchmark::State& state) {
  static const bool initialised = [] {
    InitSubsystems();
    return true;
  }();
  (void)initialised;
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  LoadOpenGL(OpenGLLibraryName);
  EnableHeadless();
  UseVirtualAudioOutput(true);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vanu-bench-live";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "demo.yaml").string();
  std::ifstream demo(VANU_SOURCE_DIR "/examples/demo.yaml");
  const std::string text((std::istreambuf_iterator<char>(demo)), std::istreambuf_iterator<char>());
  std::ofstream(path) << text;

  TLiveRun run;
  run.ProjectPath = path;
  run.Live = true;
  run.Watch.PollSeconds = 0;  // the interval is added below, not waited for
  std::ostringstream messages;
  if (!StartLiveRun(run, messages)) {
    state.SkipWithError(messages.str().c_str());
    return;
  }
  for (int frame = 0; frame < 3; ++frame) LiveFrame(run, messages);
  double spent = 0;
  int saves = 0;
  for (auto _ : state) {
    // A save that changes the text: a comment with a new number.
    std::ofstream(path) << text << "# save " << ++saves << "\n";
    const TJApplication* before = run.Game;
    const double start = ProcessSeconds();
    LiveFrame(run, messages);
    spent += ProcessSeconds() - start;
    if (run.Game == before) state.SkipWithError("the save was not seen");
  }
  EndLiveRun(run);
  UseVirtualAudioOutput(false);
  std::filesystem::remove_all(dir);
  const double perSave = spent / double(state.iterations());
  state.counters["ms_save_to_frame"] = perSave * 1e3;
  state.counters["ratio_vs_300ms"] = (perSave + TFileWatch{}.PollSeconds) / 0.3;
}
BENCHMARK(BM_LiveReloadOfTheDemo)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vanu
