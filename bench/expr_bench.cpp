// The expression machine on four programs of the kinds games run, each
// against the same work written in C++ and, idiomatically with locals, in
// Lua 5.4 and LuaJIT (bench/expr_bench.lua), all timed in the same run by
// the processor time of the running thread:
//   pixel   a per-pixel bitmap program (property loads, sin, an if/else,
//           stores), one run per pixel;
//   loop    a float loop on locals, 20 million passes in one run;
//   update  a game update: 100 models, each with its own code reading and
//           writing its Position and Velocity, one run per model per frame;
//   vertex  a per-vertex mesh program: the vertex copied in, the code run,
//           the vertex copied out;
//   clones  the update again, on 200 copies of one model (each runs the
//           copy of the template's code that spawning made); also
//           "first_run_ns_per_copy", what a copy's first run costs;
//   sieve   the primes to 100,000 by the sieve, on an array;
//   heapsort  100,000 array cells sorted.
// Counters: "ratio_vs_cpp", "ratio_vs_lua", "ratio_vs_luajit_interp"
// (LuaJIT with -joff) and "ratio_vs_luajit": machine time over theirs,
// below 1 is faster; a ratio is 0 when that interpreter is not installed.
// BM_ExpressionDecode reports what turning a list into its executed form
// costs: "ns_per_instruction" decoded and "ratio_vs_one_run", per program
// and over all four.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/core_init.h"
#include "core/registry.h"
#include "expr/compile.h"
#include "expr/expr_init.h"
#include "expr/expression.h"
#include "expr/machine.h"
#include "expr/variables.h"
#include "models/model.h"
#include "models/models_init.h"
#include "tools/lang/expr_compiler.h"

namespace vanu {
namespace {

// Processor time of the calling thread, like Lua's os.clock(): the machine
// is shared, and waiting for a core must not count.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <class Body>
double SecondsFor(Body body) {
  const double start = ThreadSeconds();
  body();
  return ThreadSeconds() - start;
}

// Nanoseconds per unit of `program` in bench/expr_bench.lua run by
// `interpreter`, or 0 when it cannot be run.
double ScriptNanoseconds(const std::string& interpreter, const std::string& program, long units) {
  // A relative __FILE__ (the compiler cache passes relative paths) is
  // relative to where the benchmark was compiled: its own folder.
  std::filesystem::path source = __FILE__;
  if (source.is_relative()) source = std::filesystem::read_symlink("/proc/self/exe").parent_path() / source;
  const std::string script = (source.parent_path() / "expr_bench.lua").string();
  const std::string command =
      interpreter + " '" + script + "' " + program + " " + std::to_string(units) + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return 0;
  double ns = 0;
  if (std::fscanf(pipe, "ns_per_iteration %lf", &ns) != 1) ns = 0;
  pclose(pipe);
  return ns;
}

// Components that code names, and code lists compiled from source.
class TWorld {
 public:
  TWorld() {
    InitCore();
    InitExpressions();
    InitModels();
  }
  ~TWorld() {
    for (auto it = Owned.rbegin(); it != Owned.rend(); ++it) DestroyComponent(*it);
  }
  template <class T>
  T* Make(TClassId id, const std::string& name) {
    T* c = static_cast<T*>(CreateComponent(*GetInfoById(static_cast<int>(id)), nullptr));
    Owned.push_back(c);
    if (!name.empty()) Names[name] = c;
    return c;
  }
  TDefineVariable* Variable(const std::string& name, float value = 0) {
    auto* v = Make<TDefineVariable>(TClassId::DefineVariable, name);
    v->Value = value;
    return v;
  }
  void Own(TJComponent* c) { Owned.push_back(c); }
  TJComponentList* Compile(const std::string& source) {
    auto* holder = Make<TJExpression>(TClassId::Expression, "");
    CompileInto(holder->Code, source);
    return holder->Code;
  }
  void CompileInto(TJComponentList* code, const std::string& source) {
    TCodeError error;
    auto lookup = [this](const std::string& name) -> TJComponent* {
      auto found = Names.find(name);
      return found == Names.end() ? nullptr : found->second;
    };
    if (!CompileExpressionSource(source, lookup, nullptr, code, error)) {
      std::fprintf(stderr, "benchmark code does not compile: %s\n%s\n", error.Message.c_str(), source.c_str());
      std::abort();
    }
  }

 private:
  std::vector<TJComponent*> Owned;
  std::map<std::string, TJComponent*> Names;
};

// One program: `Units` units of work, done in slices by the machine and by
// C++ in turns, so that a change of load or clock speed touches both alike.
struct TProgram {
  const char* LuaName;
  long Units;
  long UnitsPerSlice;
  std::function<void(long from, long to)> Machine;
  std::function<void(long from, long to)> Native;
};

void Report(benchmark::State& state, const TProgram& p) {
  double machine = 0, native = 0;
  for (auto _ : state) {
    for (long from = 0; from < p.Units; from += p.UnitsPerSlice) {
      const long to = std::min(p.Units, from + p.UnitsPerSlice);
      machine += SecondsFor([&] { p.Machine(from, to); });
      native += SecondsFor([&] { p.Native(from, to); });
    }
  }
  const double units = double(p.Units) * double(state.iterations());
  const double machineNs = machine / units * 1e9;
  state.counters["ns_per_unit"] = machineNs;
  state.counters["ratio_vs_cpp"] = machine / native;
  std::string missing;
  const std::pair<const char*, std::string> peers[] = {
      {"ratio_vs_lua", "lua5.4"}, {"ratio_vs_luajit_interp", "luajit -joff"}, {"ratio_vs_luajit", "luajit"}};
  for (const auto& [counter, interpreter] : peers) {
    const double ns = ScriptNanoseconds(interpreter, p.LuaName, p.Units);
    state.counters[counter] = ns > 0 ? machineNs / ns : 0;
    if (ns == 0) missing += (missing.empty() ? "" : ", ") + interpreter;
  }
  if (!missing.empty()) state.SetLabel("not installed: " + missing);
}

// Per pixel: r = sin(x * 12.5 + time) * 0.5 + 0.5, g from an if/else, b.
const char* PixelSource = R"(
R.Value = sin(X.Value * 12.5 + Time.Value) * 0.5 + 0.5;
if (R.Value < Y.Value) G.Value = R.Value * Y.Value; else G.Value = Y.Value - R.Value;
B.Value = X.Value * Y.Value + 0.25;
)";

void BM_ExpressionPixel(benchmark::State& state) {
  TWorld w;
  TDefineVariable* x = w.Variable("X");
  TDefineVariable* y = w.Variable("Y", 0.5f);
  TDefineVariable* time = w.Variable("Time", 0.25f);
  TDefineVariable* r = w.Variable("R");
  TDefineVariable* g = w.Variable("G");
  TDefineVariable* b = w.Variable("B");
  TJComponentList* code = w.Compile(PixelSource);
  auto native = [&] {
    r->Value = float(std::sin(double(x->Value * 12.5f + time->Value))) * 0.5f + 0.5f;
    if (r->Value < y->Value)
      g->Value = r->Value * y->Value;
    else
      g->Value = y->Value - r->Value;
    b->Value = x->Value * y->Value + 0.25f;
  };
  TProgram p{"pixel", 1000000, 50000,
             [&](long from, long to) {
               for (long i = from; i < to; ++i) {
                 x->Value = float(i) * 0.001f;
                 ExecuteCode(code);
               }
             },
             [&](long from, long to) {
               for (long i = from; i < to; ++i) {
                 x->Value = float(i) * 0.001f;
                 native();
                 benchmark::ClobberMemory();
               }
             }};
  Report(state, p);
}
BENCHMARK(BM_ExpressionPixel)->Iterations(1)->Unit(benchmark::kMillisecond);

// The float loop, its pass count read from a variable so that a slice of
// the passes is one run.
const char* LoopSource = R"(
float x = Start.Value, s = 0;
int n = Passes.IntValue;
for (int i = 0; i < n; i++) {
  x += 0.001;
  if (x > 1) x -= 1;
  s += x * x * 0.5 - x * 0.25;
}
Start.Value = x;
Sum.Value += s;
)";

void BM_ExpressionLoop(benchmark::State& state) {
  TWorld w;
  w.Variable("Start");
  TDefineVariable* passes = w.Variable("Passes");
  TDefineVariable* sum = w.Variable("Sum");
  TJComponentList* code = w.Compile(LoopSource);
  float nativeX = 0, nativeSum = 0;
  TProgram p{"loop", 20000000, 2000000,
             [&](long from, long to) {
               passes->IntValue = int32_t(to - from);
               ExecuteCode(code);
             },
             [&](long from, long to) {
               float x = nativeX, s = 0;
               for (long i = from; i < to; ++i) {
                 x += 0.001f;
                 if (x > 1) x -= 1;
                 s += x * x * 0.5f - x * 0.25f;
               }
               nativeX = x;
               nativeSum += s;
               benchmark::ClobberMemory();
             }};
  Report(state, p);
  if (std::fabs(sum->Value - nativeSum) > 1e-3f * std::fabs(nativeSum))
    state.SkipWithError(("the machine and C++ disagree on the loop's sum: " + std::to_string(sum->Value) + " and " + std::to_string(nativeSum)).c_str());
}
BENCHMARK(BM_ExpressionLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

// A frame of a game: every model runs its own code on its own properties.
const char* UpdateSource = R"(
M.Velocity.y -= 9.8 * Dt.Value;
M.Position.x += M.Velocity.x * Dt.Value;
M.Position.y += M.Velocity.y * Dt.Value;
if (M.Position.y < 0) {
  M.Position.y = -M.Position.y;
  M.Velocity.y = -M.Velocity.y * 0.8;
}
if (M.Position.x > 10 || M.Position.x < -10) M.Velocity.x = -M.Velocity.x;
)";

// The update written in C++, on plain records.
struct TBody {
  float Px, Py, Vx, Vy;
};

std::vector<TBody> Bodies(const std::vector<TModel*>& models) {
  std::vector<TBody> bodies;
  for (TModel* m : models) bodies.push_back({m->Position.x, m->Position.y, m->Velocity.x, m->Velocity.y});
  return bodies;
}

void UpdateBodies(std::vector<TBody>& bodies, long from, long to) {
  const float dt = 1.0f / 60;
  for (long i = from; i < to; ++i) {
    for (TBody& b : bodies) {
      b.Vy -= 9.8f * dt;
      b.Px += b.Vx * dt;
      b.Py += b.Vy * dt;
      if (b.Py < 0) {
        b.Py = -b.Py;
        b.Vy = -b.Vy * 0.8f;
      }
      if (b.Px > 10 || b.Px < -10) b.Vx = -b.Vx;
    }
    benchmark::ClobberMemory();
  }
}

void CheckBodies(benchmark::State& state, const std::vector<TModel*>& models, const std::vector<TBody>& bodies) {
  for (size_t k = 0; k < models.size(); ++k)
    if (models[k]->Position.x != bodies[k].Px || models[k]->Position.y != bodies[k].Py)
      return state.SkipWithError("the machine and C++ disagree on the models");
}

void BM_ExpressionUpdate(benchmark::State& state) {
  constexpr int Models = 100;
  TWorld w;
  w.Variable("Dt", 1.0f / 60);
  std::vector<TModel*> models;
  std::vector<TJComponentList*> codes;
  for (int k = 1; k <= Models; ++k) {
    TModel* m = w.Make<TModel>(TClassId::Model, "M");  // each list compiled against its own model
    m->Position = {k * 0.1f - 5, k * 0.05f, 0};
    m->Velocity = {float(k % 7 - 3), 0, 0};
    models.push_back(m);
    codes.push_back(w.Compile(UpdateSource));
  }
  std::vector<TBody> bodies = Bodies(models);
  TProgram p{"update", 20000, 1000,
             [&](long from, long to) {
               for (long i = from; i < to; ++i)
                 for (TJComponentList* code : codes) ExecuteCode(code);
             },
             [&](long from, long to) { UpdateBodies(bodies, from, to); }};
  Report(state, p);
  CheckBodies(state, models, bodies);
}
BENCHMARK(BM_ExpressionUpdate)->Iterations(1)->Unit(benchmark::kMillisecond);

// The update as a game with many copies of one model runs it: the
// template's code names the template, and each copy made by spawning runs
// its own copy of the code on its own properties.
void BM_ExpressionClones(benchmark::State& state) {
  constexpr int Copies = 200;
  TWorld w;
  w.Variable("Dt", 1.0f / 60);
  auto* original = w.Make<TModel>(TClassId::Model, "M");
  auto* update = static_cast<TJExpression*>(
      CreateComponent(*GetInfoById(static_cast<int>(TClassId::Expression)), original->OnUpdate));
  w.CompileInto(update->Code, UpdateSource);
  CheckAllCode(original);  // as loading a project does
  std::vector<TModel*> models;
  std::vector<TJExpression*> updates;
  for (int k = 0; k < Copies; ++k) {
    auto* m = static_cast<TModel*>(Clone(original));
    w.Own(m);
    models.push_back(m);
    updates.push_back(static_cast<TJExpression*>(m->OnUpdate->Get(0)));
  }
  // The first frame: each copy's code is made ready to run, then run.
  const double firstFrame = SecondsFor([&] {
    for (TJExpression* e : updates) e->Execute();
  });
  state.counters["first_run_ns_per_copy"] = firstFrame / Copies * 1e9;
  for (int k = 1; k <= Copies; ++k) {
    models[k - 1]->Position = {k * 0.1f - 5, k * 0.05f, 0};
    models[k - 1]->Velocity = {float(k % 7 - 3), 0, 0};
  }
  std::vector<TBody> bodies = Bodies(models);
  TProgram p{"clones", 20000, 1000,
             [&](long from, long to) {
               for (long i = from; i < to; ++i)
                 for (TJExpression* e : updates) e->Execute();
             },
             [&](long from, long to) { UpdateBodies(bodies, from, to); }};
  Report(state, p);
  CheckBodies(state, models, bodies);
}
BENCHMARK(BM_ExpressionClones)->Iterations(1)->Unit(benchmark::kMillisecond);

// An int array of Size + 1 cells named `name`.
TDefineArray* IntArray(TWorld& w, const std::string& name, int32_t size) {
  auto* a = w.Make<TDefineArray>(TClassId::DefineArray, name);
  a->ValueKind = 1;
  a->Extent1 = size + 1;
  return a;
}

const char* SieveSource = R"(
int size = Size.IntValue;
for (int k = 1; k <= size; k++) Composite[k] = 0;
for (int i = 2; i * i <= size; i++) {
  if (Composite[i] == 0) {
    for (int j = i * i; j <= size; j += i) Composite[j] = 1;
  }
}
int count = 0;
for (int k = 2; k <= size; k++) {
  if (Composite[k] == 0) count++;
}
Primes.IntValue = count;
)";

void BM_ExpressionSieve(benchmark::State& state) {
  constexpr int32_t Size = 100000;
  TWorld w;
  w.Variable("Size")->IntValue = Size;
  TDefineVariable* primes = w.Variable("Primes");
  IntArray(w, "Composite", Size);
  TJComponentList* code = w.Compile(SieveSource);
  std::vector<int32_t> composite(Size + 1);
  int32_t nativePrimes = 0;
  TProgram p{"sieve", 100, 10,
             [&](long from, long to) {
               for (long i = from; i < to; ++i) ExecuteCode(code);
             },
             [&](long from, long to) {
               for (long n = from; n < to; ++n) {
                 std::fill(composite.begin() + 1, composite.end(), 0);
                 for (int32_t i = 2; i * i <= Size; i++)
                   if (composite[i] == 0)
                     for (int32_t j = i * i; j <= Size; j += i) composite[j] = 1;
                 nativePrimes = 0;
                 for (int32_t k = 2; k <= Size; k++) nativePrimes += composite[k] == 0;
                 benchmark::ClobberMemory();
               }
             }};
  Report(state, p);
  if (primes->IntValue != 9592 || nativePrimes != 9592) state.SkipWithError("the sieve found the wrong number of primes");
}
BENCHMARK(BM_ExpressionSieve)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heapsort with one sifting loop for both phases: building the heap (start
// going down) and taking the largest off (end going down).
const char* HeapsortSource = R"(
int size = Size.IntValue, seed = Seed.IntValue;
for (int i = 0; i < size; i++) {
  seed = (seed * 75 + 74) % 65537;
  Heap[i] = seed;
}
Seed.IntValue = seed;
int start = size / 2, end = size;
while (end > 1) {
  if (start > 0) {
    start--;
  } else {
    end--;
    int t = Heap[0];
    Heap[0] = Heap[end];
    Heap[end] = t;
  }
  int root = start;
  while (root * 2 + 1 < end) {
    int child = root * 2 + 1;
    if (child + 1 < end && Heap[child] < Heap[child + 1]) child++;
    if (Heap[root] < Heap[child]) {
      int t = Heap[root];
      Heap[root] = Heap[child];
      Heap[child] = t;
      root = child;
    } else {
      break;
    }
  }
}
)";

void HeapsortNative(std::vector<int32_t>& heap, int32_t& seed) {
  const int32_t size = int32_t(heap.size());
  for (int32_t& cell : heap) cell = seed = (seed * 75 + 74) % 65537;
  int32_t start = size / 2, end = size;
  while (end > 1) {
    if (start > 0) {
      start--;
    } else {
      end--;
      std::swap(heap[0], heap[end]);
    }
    int32_t root = start;
    while (root * 2 + 1 < end) {
      int32_t child = root * 2 + 1;
      if (child + 1 < end && heap[child] < heap[child + 1]) child++;
      if (heap[root] >= heap[child]) break;
      std::swap(heap[root], heap[child]);
      root = child;
    }
  }
}

void BM_ExpressionHeapsort(benchmark::State& state) {
  constexpr int32_t Size = 100000;
  TWorld w;
  w.Variable("Size")->IntValue = Size;
  w.Variable("Seed")->IntValue = 1;
  TDefineArray* heap = IntArray(w, "Heap", Size - 1);
  TJComponentList* code = w.Compile(HeapsortSource);
  std::vector<int32_t> native(Size);
  int32_t nativeSeed = 1;
  TProgram p{"heapsort", 5, 1,
             [&](long from, long to) {
               for (long i = from; i < to; ++i) ExecuteCode(code);
             },
             [&](long from, long to) {
               for (long i = from; i < to; ++i) HeapsortNative(native, nativeSeed);
               benchmark::ClobberMemory();
             }};
  Report(state, p);
  if (!std::equal(native.begin(), native.end(), reinterpret_cast<const int32_t*>(ArrayData(*heap))))
    state.SkipWithError("the machine and C++ disagree on the sorted cells");
}
BENCHMARK(BM_ExpressionHeapsort)->Iterations(1)->Unit(benchmark::kMillisecond);

// A mesh modifier's code: V (the vertex) and N (its normal) are copied into
// a model's Position and Velocity before the run and out after it.
const char* VertexSource = R"(
float d = sqrt(V.Position.x * V.Position.x + V.Position.z * V.Position.z);
V.Position.y = V.Position.y + sin(d * 6 - T.Value) * 0.1;
float slope = cos(d * 6 - T.Value) * 0.6;
V.Velocity.x = V.Position.x * slope;
V.Velocity.y = 1;
V.Velocity.z = V.Position.z * slope;
)";

struct TVertex {
  TVector3F V, N;
};

std::vector<TVertex> Grid() {
  std::vector<TVertex> grid;
  for (int k = 1; k <= 256; ++k)
    grid.push_back({{(k % 16) * 0.125f - 1, 0, (k / 16) * 0.125f - 1}, {0, 1, 0}});
  return grid;
}

void BM_ExpressionVertex(benchmark::State& state) {
  TWorld w;
  TModel* holder = w.Make<TModel>(TClassId::Model, "V");
  TDefineVariable* t = w.Variable("T", 0.5f);
  TJComponentList* code = w.Compile(VertexSource);
  std::vector<TVertex> machineGrid = Grid(), nativeGrid = Grid();
  const size_t count = machineGrid.size();
  TProgram p{"vertex", 1000000, 50000,
             [&](long from, long to) {
               for (long i = from; i < to; ++i) {
                 TVertex& v = machineGrid[size_t(i) % count];
                 holder->Position = v.V;
                 holder->Velocity = v.N;
                 ExecuteCode(code);
                 v.V = holder->Position;
                 v.N = holder->Velocity;
               }
             },
             [&](long from, long to) {
               for (long i = from; i < to; ++i) {
                 TVertex& v = nativeGrid[size_t(i) % count];
                 const float d = float(std::sqrt(double(v.V.x * v.V.x + v.V.z * v.V.z)));
                 v.V.y = v.V.y + float(std::sin(double(d * 6 - t->Value))) * 0.1f;
                 const float slope = float(std::cos(double(d * 6 - t->Value))) * 0.6f;
                 v.N = {v.V.x * slope, 1, v.V.z * slope};
                 benchmark::ClobberMemory();
               }
             }};
  Report(state, p);
  if (machineGrid[17].V.y != nativeGrid[17].V.y || machineGrid[17].N.x != nativeGrid[17].N.x)
    state.SkipWithError("the machine and C++ disagree on the vertices");
}
BENCHMARK(BM_ExpressionVertex)->Iterations(1)->Unit(benchmark::kMillisecond);

// Decoding, checking and translating each program's list, against one run
// of it. The loop runs once with a single pass, so that, like the others, it
// runs about its own length (the hard case), and once with 100 passes.
// Counters per program: "<name>_ns_per_instruction" decoded and
// "<name>_ratio_vs_one_run"; "ns_per_instruction" over all of them, and
// "ratio_vs_one_run" the worst ratio of the lists that run their length.
void BM_ExpressionDecode(benchmark::State& state) {
  TWorld w;
  for (const char* name : {"X", "Y", "Time", "R", "G", "B", "Start", "Sum", "Dt", "T"}) w.Variable(name);
  TDefineVariable* passes = w.Variable("Passes");
  w.Make<TModel>(TClassId::Model, "M");
  w.Make<TModel>(TClassId::Model, "V");
  const struct {
    const char* Name;
    const char* Source;
    int32_t Passes;
  } programs[] = {{"pixel", PixelSource, 1},   {"loop", LoopSource, 1},     {"update", UpdateSource, 1},
                  {"vertex", VertexSource, 1}, {"loop_100_passes", LoopSource, 100}};
  constexpr int Rounds = 2000;
  constexpr size_t Count = std::size(programs);
  TJComponentList* lists[Count];
  for (size_t k = 0; k < Count; ++k) lists[k] = w.Compile(programs[k].Source);
  double decode[Count] = {}, run[Count] = {};
  for (auto _ : state) {
    for (size_t k = 0; k < Count; ++k) {
      decode[k] += SecondsFor([&] {
        for (int i = 0; i < Rounds; ++i) {
          TCompiledCode code;
          CompileCode(lists[k], code, nullptr);
          benchmark::DoNotOptimize(code);
        }
      });
      passes->IntValue = programs[k].Passes;
      run[k] += SecondsFor([&] {
        for (int i = 0; i < Rounds; ++i) ExecuteCode(lists[k]);
      });
    }
  }
  double allDecode = 0, allInstructions = 0, worst = 0;
  for (size_t k = 0; k < Count; ++k) {
    const std::string name = programs[k].Name;
    const double instructions = double(lists[k]->Count) * Rounds * double(state.iterations());
    state.counters[name + "_ns_per_instruction"] = decode[k] / instructions * 1e9;
    state.counters[name + "_ratio_vs_one_run"] = decode[k] / run[k];
    allDecode += decode[k];
    allInstructions += instructions;
    if (programs[k].Passes == 1) worst = std::max(worst, decode[k] / run[k]);
  }
  state.counters["ns_per_instruction"] = allDecode / allInstructions * 1e9;
  state.counters["ratio_vs_one_run"] = worst;
}
BENCHMARK(BM_ExpressionDecode)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanu
