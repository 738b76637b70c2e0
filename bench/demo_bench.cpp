// The engine's own share of a frame of the bundled demo: update and render
// commands through a GL table whose entries do nothing, so no driver time is
// counted. The demo plays itself on its title screen (attract mode), as it
// does headless. Counters: "us_per_frame" (processor time of this thread)
// and "ratio_vs_1ms", the share of the one-millisecond budget a frame may
// take on one core.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/gl_bench_support.h"
#include "platform/gl.h"
#include "runtime/detached.h"
#include "runtime/game.h"
#include "runtime/init_subsystems.h"

namespace vanu {
namespace {

void BM_DemoFrameEngineShare(benchmark::State& state) {
  static const bool initialised = [] {
    InitSubsystems();
    return true;
  }();
  (void)initialised;
  const TGLTable saved = gl;
  gl = NullGLTable();
  TJApplication* app = StartDetachedFile(VANU_BINARY_DIR "/examples/demo.dat", 800, 600);
  // Two seconds in, the sky holds gems and rocks and the paddle chases them.
  for (int i = 0; i < 120; ++i) StepDetached(*app, 1.0 / 60);
  double spent = 0;
  for (auto _ : state) {
    const double start = bench::ThreadSeconds();
    StepDetached(*app, 1.0 / 60);
    spent += bench::ThreadSeconds() - start;
  }
  EndDetached(app);
  gl = saved;
  const double perFrame = spent / double(state.iterations());
  state.counters["us_per_frame"] = perFrame * 1e6;
  state.counters["ratio_vs_1ms"] = perFrame / 1e-3;
}
BENCHMARK(BM_DemoFrameEngineShare)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanu
