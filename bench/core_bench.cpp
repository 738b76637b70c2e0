// Loading and cloning, each against native C++ building the same tree in the
// same run (counter "ratio_vs_native": how many times slower than that).
#include <benchmark/benchmark.h>

#include <chrono>

#include "core/command.h"
#include "core/core_init.h"
#include "core/reader.h"
#include "core/registry.h"
#include "core/writer.h"

namespace vanu {
namespace {

// A model-like component: a few values, a reference, a list.
class TBenchPart : public TJComponent {
 public:
  TVector3F Position{};
  TColorF Color{};
  float Speed = 0;
  const char* Label = nullptr;
  TJComponent* Target = nullptr;
  TJComponentList* Parts = nullptr;

  void DeclareProperties(TJPropertyList& list) override {
    TJComponent::DeclareProperties(list);
    AddProperty(list, "Position", OffsetOf(&Position), pkVector3F);
    AddProperty(list, "Color", OffsetOf(&Color), pkColorF).Default(TColorF{1, 1, 1, 1});
    AddProperty(list, "Speed", OffsetOf(&Speed), pkFloat);
    AddProperty(list, "Label", OffsetOf(&Label), pkString);
    AddProperty(list, "Target", OffsetOf(&Target), pkComponentRef);
    AddProperty(list, "Parts", OffsetOf(&Parts), pkComponentList);
  }
};
constexpr int BenchPartId = FirstTestClassId;

const TJComponentInfo& PartInfo() {
  static const bool registered = [] {
    InitCore();
    RegisterComponentClass<TBenchPart>(BenchPartId, "BenchPart");
    return true;
  }();
  (void)registered;
  return *GetInfoById(BenchPartId);
}

// A root with `count` children of four parts each; each child refers to its
// first part.
TBenchPart* BuildTree(int count) {
  const TJComponentInfo& info = PartInfo();
  auto* root = static_cast<TBenchPart*>(CreateComponent(info, nullptr));
  for (int i = 0; i < count; ++i) {
    auto* child = static_cast<TBenchPart*>(CreateComponent(info, root->Parts));
    child->Position = {float(i), 2, 3};
    child->Speed = 0.5f * i;
    child->Label = "part";
    for (int j = 0; j < 4; ++j) {
      auto* part = static_cast<TBenchPart*>(CreateComponent(info, child->Parts));
      part->Speed = float(j);
    }
    child->Target = child->Parts->Get(0);
  }
  return root;
}

double SecondsOf(void (*work)(int), int arg, int repeats) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) work(arg);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void BuildAndDestroy(int count) { DestroyComponent(BuildTree(count)); }

// Times the benchmark loop itself so the ratio compares like with like.
class TLoopTimer {
 public:
  TLoopTimer() : Start(std::chrono::steady_clock::now()) {}
  double SecondsPerIteration(const benchmark::State& state) const {
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    return total / static_cast<double>(state.iterations());
  }

 private:
  std::chrono::steady_clock::time_point Start;
};

// Reading a block of 2000 five-component subtrees against building the same
// tree with direct construction and field stores.
void BM_LoadProject(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  TBenchPart* tree = BuildTree(count);
  std::vector<uint8_t> block = WriteProjectBlock(tree);
  DestroyComponent(tree);
  std::string error;
  TLoopTimer timer;
  for (auto _ : state) DestroyComponent(ReadProjectBlock(block.data(), block.size(), error));
  double ours = timer.SecondsPerIteration(state);
  double native = SecondsOf(BuildAndDestroy, count, 20);
  state.counters["components"] = count * 5 + 1;
  state.counters["ratio_vs_native"] = ours / native;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_LoadProject)->Arg(2000)->Unit(benchmark::kMillisecond);

// Cloning a 21-component model against building it directly.
void BM_CloneModelSubtree(benchmark::State& state) {
  TBenchPart* model = BuildTree(4);
  TLoopTimer timer;
  for (auto _ : state) DestroyComponent(Clone(model));
  double ours = timer.SecondsPerIteration(state);
  double native = SecondsOf(BuildAndDestroy, 4, 20000);
  state.counters["ratio_vs_native"] = ours / native;
  DestroyComponent(model);
}
BENCHMARK(BM_CloneModelSubtree)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanu
