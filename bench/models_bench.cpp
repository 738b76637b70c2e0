// The models' per-frame work against plain C++ doing the same work in the
// same run (counter "ratio_vs_native": how many times slower than that):
// updating and collision-checking 1000 live models, and spawning then
// removing 1000 clones of a 20-component template. "ns_per_model" is the
// engine's time per model.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "app/app_init.h"
#include "app/application.h"
#include "bench/gl_bench_support.h"
#include "core/core_init.h"
#include "core/registry.h"
#include "expr/expr_init.h"
#include "expr/variables.h"
#include "models/collision.h"
#include "models/collision_init.h"
#include "models/model_commands.h"
#include "models/models.h"
#include "models/models_init.h"
#include "models/live_models.h"
#include "runtime/game.h"

namespace vanu {
namespace {

constexpr int ModelCount = 1000;
constexpr float FrameStep = 1.0f / 60;

// An application of its own as TheApplication for the benchmark's life.
class TBenchApplication {
 public:
  TBenchApplication() : Previous(TheApplication) {
    InitCore();
    InitExpressions();
    InitModels();
    InitCollision();
    InitApplication();
    App = static_cast<TJApplication*>(CreateComponent(*GetInfoById(61), nullptr));
    BeginLiveModels();
    TheApplication = App;
  }
  ~TBenchApplication() {
    DestroyApplication(App);
    TheApplication = Previous;
  }
  void NextFrame() {
    App->Time += FrameStep;
    App->DeltaTime = FrameStep;
  }
  TJApplication* App;

 private:
  TJApplication* Previous;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReportPerModel(benchmark::State& state, double ours, double native) {
  const double perFrame = ours / static_cast<double>(state.iterations());
  state.counters["ns_per_model"] = perFrame * 1e9 / ModelCount;
  state.counters["ratio_vs_native"] = ours / native;
}

// ---- Update and collision ----------------------------------------------

struct TNativeMover {
  TVector3F Position, Velocity, PreviousPosition;
  float Rect[4];
};

// The same frames natively: move, compute the rectangles, test every pair
// of the two halves.
double NativeUpdateAndCollide(std::vector<TNativeMover> movers, int64_t frames) {
  const auto start = std::chrono::steady_clock::now();
  int64_t hits = 0;
  const size_t half = movers.size() / 2;
  for (int64_t frame = 0; frame < frames; ++frame) {
    for (TNativeMover& m : movers) {
      m.PreviousPosition = m.Position;
      if (!VecIsZero3(m.Velocity)) m.Position = VecAdd3(m.Position, VecScale3(m.Velocity, FrameStep));
      m.Rect[0] = m.Position.x - 0.5f;
      m.Rect[1] = m.Position.y - 0.5f;
      m.Rect[2] = m.Position.x + 0.5f;
      m.Rect[3] = m.Position.y + 0.5f;
    }
    for (size_t i = 0; i < half; ++i)
      for (size_t j = half; j < movers.size(); ++j) {
        const float* a = movers[i].Rect;
        const float* b = movers[j].Rect;
        hits += std::max(a[0], b[0]) < std::min(a[2], b[2]) && std::max(a[1], b[1]) < std::min(a[3], b[3]);
      }
    benchmark::DoNotOptimize(hits);
  }
  return SecondsSince(start);
}

// 1000 live Rect2D models of 1 x 1 scattered over 60 x 60, half in each of
// two categories, one check between the categories.
void BM_UpdateModelsAndCheckCollisions(benchmark::State& state) {
  TBenchApplication bench;
  std::mt19937 random(1);
  std::uniform_real_distribution<float> place(0, 60), speed(-1, 1);
  std::vector<TNativeMover> natives;
  auto* spawn = static_cast<TSpawnModel*>(CreateComponent(*GetInfoById(17), bench.App->OnBegin));
  for (uint8_t category = 0; category < 2; ++category) {
    auto* model = static_cast<TModel*>(CreateComponent(*GetInfoById(14), bench.App->Content));
    model->Category = category;
    model->CollisionSize = {1, 1, 0, 0};
    spawn->Model = model;
    for (int i = 0; i < ModelCount / 2; ++i) {
      spawn->Execute();
      TModel* live = ModelContext.Models->CategoryLists[category]->Last();
      live->Position = {place(random), place(random), 0};
      live->Velocity = {speed(random), speed(random), 0};
      natives.push_back({live->Position, live->Velocity, {}, {}});
    }
  }
  DefineCollision(*ModelContext.CollisionChecks, 0, 1, caReportOnly);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    bench.NextFrame();
    UpdateModels(*ModelContext.Models);
    CheckCollisions(*ModelContext.CollisionChecks);
  }
  const double ours = SecondsSince(start);
  ReportPerModel(state, ours, NativeUpdateAndCollide(natives, state.iterations()));
}
BENCHMARK(BM_UpdateModelsAndCheckCollisions)->Unit(benchmark::kMicrosecond);

// ---- Collisions at scale --------------------------------------------------

constexpr float CircleRadius = 0.5f;
// Each model has this much room, so the density is the same at every count.
constexpr float AreaPerModel = 4;

struct TNativeCircle {
  float X, Y, VX, VY;
};

float SceneSide(int count) { return std::sqrt(AreaPerModel * static_cast<float>(count)); }

// `count` moving Circle2D models of radius 0.5 scattered at constant
// density, half in each of two categories, and one check between them.
std::vector<TNativeCircle> SpawnCircles(TBenchApplication& bench, int count) {
  std::mt19937 random(2);
  std::uniform_real_distribution<float> place(0, SceneSide(count)), speed(-1, 1);
  std::vector<TNativeCircle> natives;
  auto* spawn = static_cast<TSpawnModel*>(CreateComponent(*GetInfoById(17), bench.App->OnBegin));
  for (uint8_t category = 0; category < 2; ++category) {
    auto* model = static_cast<TModel*>(CreateComponent(*GetInfoById(14), bench.App->Content));
    model->Category = category;
    model->CollisionShape = 4;
    model->CollisionSize = {CircleRadius, 0, 0, 0};
    spawn->Model = model;
    for (int i = 0; i < count / 2; ++i) {
      spawn->Execute();
      TModel* live = ModelContext.Models->CategoryLists[category]->Last();
      live->Position = {place(random), place(random), 0};
      live->Velocity = {speed(random), speed(random), 0};
      natives.push_back({live->Position.x, live->Position.y, live->Velocity.x, live->Velocity.y});
    }
  }
  DefineCollision(*ModelContext.CollisionChecks, 0, 1, caReportOnly);
  return natives;
}

// The same frames in plain C++: move every circle; sort the second half
// into a grid of cells one diameter wide, and test each circle of the first
// half against the circles of the 3 x 3 cells around it.
class TNativeCircleGrid {
 public:
  TNativeCircleGrid(std::vector<TNativeCircle> circles, int count)
      : Circles(std::move(circles)), Side(static_cast<int>(SceneSide(count)) + 1),
        Starts(static_cast<size_t>(Side * Side + 1)), Sorted(Circles.size() / 2), CellOf(Circles.size()) {}

  void Move() {
    for (TNativeCircle& c : Circles) {
      c.X += c.VX * FrameStep;
      c.Y += c.VY * FrameStep;
    }
  }

  int64_t Collide() {
    const size_t half = Circles.size() / 2;
    std::fill(Starts.begin(), Starts.end(), 0);
    for (size_t j = half; j < Circles.size(); ++j) ++Starts[CellOf[j] = Cell(Circles[j].X, Circles[j].Y)];
    for (size_t k = 1; k < Starts.size(); ++k) Starts[k] += Starts[k - 1];
    for (size_t j = Circles.size(); j-- > half;) Sorted[--Starts[CellOf[j]]] = static_cast<int32_t>(j);
    int64_t hits = 0;
    for (size_t i = 0; i < half; ++i) {
      const TNativeCircle& a = Circles[i];
      const int cx = Clamp(a.X), cy = Clamp(a.Y);
      for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, Side - 1); ++y)
        for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, Side - 1); ++x) {
          const int cell = y * Side + x;
          for (int32_t k = Starts[cell]; k < Starts[cell + 1]; ++k) {
            const TNativeCircle& b = Circles[Sorted[k]];
            hits += 2 * CircleRadius > std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y));
          }
        }
    }
    return hits;
  }

 private:
  int Clamp(float v) const { return std::clamp(static_cast<int>(std::floor(v / (2 * CircleRadius))), 0, Side - 1); }
  int Cell(float x, float y) const { return Clamp(y) * Side + Clamp(x); }

  std::vector<TNativeCircle> Circles;
  int Side;
  std::vector<int32_t> Starts, Sorted, CellOf;
};

// The collision part of the frames, timed alone (the move is not).
double NativeGridFrames(const std::vector<TNativeCircle>& circles, int count, int64_t frames) {
  TNativeCircleGrid grid(circles, count);
  double seconds = 0;
  int64_t hits = 0;
  for (int64_t frame = 0; frame < frames; ++frame) {
    grid.Move();
    const double start = bench::ThreadSeconds();
    hits += grid.Collide();
    seconds += bench::ThreadSeconds() - start;
  }
  benchmark::DoNotOptimize(hits);
  return seconds;
}

// The engine's frames; returns the time of the collision checks alone
// and adds the whole frames' to `frames`.
double EngineFrames(TBenchApplication& bench, int64_t count, double* whole = nullptr) {
  double checks = 0;
  for (int64_t frame = 0; frame < count; ++frame) {
    const double start = bench::ThreadSeconds();
    bench.NextFrame();
    UpdateModels(*ModelContext.Models);
    const double checkStart = bench::ThreadSeconds();
    CheckCollisions(*ModelContext.CollisionChecks);
    const double end = bench::ThreadSeconds();
    checks += end - checkStart;
    if (whole) *whole += end - start;
  }
  return checks;
}

// The collision checks of N circle models (the argument) at constant
// density against the plain C++ grid's ("ratio_vs_grid"); the time of the
// whole frame, model update included ("us_per_frame"), and the plain C++
// grid's ("grid_us_per_frame").
void BM_CollideCircles(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  TBenchApplication bench;
  const std::vector<TNativeCircle> natives = SpawnCircles(bench, count);
  double ours = 0, whole = 0;
  for (auto _ : state) ours += EngineFrames(bench, 1, &whole);
  const double native = NativeGridFrames(natives, count, state.iterations());
  state.counters["us_per_frame"] = whole * 1e6 / static_cast<double>(state.iterations());
  state.counters["grid_us_per_frame"] = native * 1e6 / static_cast<double>(state.iterations());
  state.counters["ratio_vs_grid"] = ours / native;
}
BENCHMARK(BM_CollideCircles)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

// How the time per frame grows from 1000 to 8000 circle models: the factor
// per doubling of the count ("growth_per_doubling"; all pairs would be 4),
// and that of the collision checks alone ("checks_growth_per_doubling").
void BM_CollisionGrowth(benchmark::State& state) {
  constexpr int64_t Frames = 30;
  double perFrame[2] = {0, 0}, checks[2] = {0, 0};
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      TBenchApplication bench;
      SpawnCircles(bench, k == 0 ? 1000 : 8000);
      EngineFrames(bench, 5);  // shapes, lists and buffers settle
      checks[k] += EngineFrames(bench, Frames, &perFrame[k]);
    }
  }
  state.counters["growth_per_doubling"] = std::cbrt(perFrame[1] / perFrame[0]);
  state.counters["checks_growth_per_doubling"] = std::cbrt(checks[1] / checks[0]);
}
BENCHMARK(BM_CollisionGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- Spawn and remove ---------------------------------------------------

// A template's worth of plain objects: the model and its 19 members.
struct TNativeMember {
  uint8_t ValueKind;
  float Value;
  int32_t IntValue;
};
struct TNativeModel {
  TVector3F Position, Rotation, Velocity, Scale, Spin;
  uint8_t Category;
  float RandomTrait;
  std::vector<std::unique_ptr<TNativeMember>> Members;
};

double NativeSpawnAndRemove(int64_t frames) {
  TNativeModel model{};
  for (int i = 0; i < 19; ++i) model.Members.push_back(std::make_unique<TNativeMember>());
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::unique_ptr<TNativeModel>> live;
  for (int64_t frame = 0; frame < frames; ++frame) {
    for (int i = 0; i < ModelCount; ++i) {
      auto copy = std::make_unique<TNativeModel>();
      copy->Position = model.Position;
      copy->Scale = model.Scale;
      copy->Category = model.Category;
      for (const auto& member : model.Members) copy->Members.push_back(std::make_unique<TNativeMember>(*member));
      live.push_back(std::move(copy));
    }
    benchmark::DoNotOptimize(live.data());
    live.clear();
  }
  return SecondsSince(start);
}

// Every frame spawns 1000 clones of a model holding 19 variables, then
// removes them all; the frame's model update destroys them.
void BM_SpawnAndRemoveClones(benchmark::State& state) {
  TBenchApplication bench;
  auto* model = static_cast<TModel*>(CreateComponent(*GetInfoById(14), bench.App->Content));
  for (int i = 0; i < 19; ++i) CreateComponent(*GetInfoById(73), model->Members);
  auto* spawn = static_cast<TSpawnModel*>(CreateComponent(*GetInfoById(17), bench.App->OnBegin));
  spawn->Model = model;
  auto* removeAll = static_cast<TRemoveAllModels*>(CreateComponent(*GetInfoById(27), bench.App->OnBegin));
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    bench.NextFrame();
    for (int i = 0; i < ModelCount; ++i) spawn->Execute();
    removeAll->Execute();
    UpdateModels(*ModelContext.Models);
  }
  const double ours = SecondsSince(start);
  ReportPerModel(state, ours, NativeSpawnAndRemove(state.iterations()));
}
BENCHMARK(BM_SpawnAndRemoveClones)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanu
