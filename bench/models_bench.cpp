// The models' per-frame work against plain C++ doing the same work in the
// same run (counter "ratio_vs_native": how many times slower than that):
// updating and collision-checking 1000 live models, and spawning then
// removing 1000 clones of a 20-component template. "ns_per_model" is the
// engine's time per model.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "app/app_init.h"
#include "app/application.h"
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
      TModel* live = ModelContext.Models->CategoryLists.Items[category]->Last();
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
