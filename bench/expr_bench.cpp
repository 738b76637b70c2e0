// The expression machine on a typical per-pixel program (34 instructions:
// property loads, float arithmetic, sin, an if/else, stores) run a million
// times, against the same computation in plain C++ and in Lua 5.4, all in
// the same run. Counters: "ns_per_instruction" (instructions executed, not
// listed), "ratio_vs_native" and "ratio_vs_lua" (machine time over theirs:
// below 1 is faster), and "ratio_lookup" (ExecuteCode over running the
// compiled form directly: what finding the checked form costs every run).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/registry.h"
#include "expr/compile.h"
#include "expr/expr_init.h"
#include "expr/expression.h"
#include "expr/instructions.h"
#include "expr/machine.h"
#include "expr/variables.h"

namespace vanu {
namespace {

constexpr int Runs = 1000000;

// The inputs and outputs of the program, as variables.
struct TPixelProgram {
  TJExpression* Holder = nullptr;
  TDefineVariable* X = nullptr;
  TDefineVariable* Y = nullptr;
  TDefineVariable* Time = nullptr;
  TDefineVariable* R = nullptr;
  TDefineVariable* G = nullptr;
  TDefineVariable* B = nullptr;
};

template <class T>
T* Add(int classId, TJComponentList* list) {
  return static_cast<T*>(CreateComponent(*GetInfoById(classId), list));
}

TJPropertyRef ValueOf(TDefineVariable* v) { return {v, GetProperties(v).Get(2), 0}; }

// r = sin(x * 12.5 + time) * 0.5 + 0.5
// if r < y then g = r * y else g = y - r
// b = x * y + 0.25
TPixelProgram BuildProgram() {
  InitExpressions();
  TPixelProgram p;
  p.Holder = Add<TJExpression>(64, nullptr);
  for (TDefineVariable** v : {&p.X, &p.Y, &p.Time, &p.R, &p.G, &p.B}) *v = Add<TDefineVariable>(73, nullptr);
  p.Y->Value = 0.5f;
  p.Time->Value = 0.25f;
  TJComponentList* code = p.Holder->Code;
  auto ptr = [&](TDefineVariable* v) { Add<TExpPropPtr>(71, code)->Target = ValueOf(v); };
  auto value = [&](TDefineVariable* v) { Add<TExpPropValue4>(69, code)->Source = ValueOf(v); };
  auto constant = [&](float c) { Add<TExpConstantFloat>(65, code)->Constant = c; };
  auto op = [&](uint8_t operation) { Add<TExpOpBinaryFloat>(67, code)->Operation = operation; };
  auto assign = [&] { Add<TExpAssign4>(83, code); };
  auto jump = [&](uint8_t condition, int32_t offset) {
    auto* j = Add<TExpJump>(72, code);
    j->Condition = condition;
    j->JumpOffset = offset;
  };
  ptr(p.R), value(p.X), constant(12.5f), op(2), value(p.Time), op(0);
  Add<TExpFuncCall>(74, code)->Function = 0;
  constant(0.5f), op(2), constant(0.5f), op(0), assign();
  value(p.R), value(p.Y), jump(4, 6);
  ptr(p.G), value(p.R), value(p.Y), op(2), assign(), jump(0, 5);
  ptr(p.G), value(p.Y), value(p.R), op(1), assign();
  ptr(p.B), value(p.X), value(p.Y), op(2), constant(0.25f), op(0), assign();
  Add<TExpReturn>(79, code);
  return p;
}

void DestroyProgram(TPixelProgram& p) {
  for (TJComponent* c : std::initializer_list<TJComponent*>{p.Holder, p.X, p.Y, p.Time, p.R, p.G, p.B})
    DestroyComponent(c);
}

// The same computation in C++ on the same variables.
inline void NativePixel(TPixelProgram& p) {
  p.R->Value = float(std::sin(double(p.X->Value * 12.5f + p.Time->Value))) * 0.5f + 0.5f;
  if (p.R->Value < p.Y->Value)
    p.G->Value = p.R->Value * p.Y->Value;
  else
    p.G->Value = p.Y->Value - p.R->Value;
  p.B->Value = p.X->Value * p.Y->Value + 0.25f;
}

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

// Lua 5.4 running bench/expr_bench.lua: nanoseconds per iteration, or 0
// when lua5.4 cannot be run.
double LuaNanosecondsPerRun() {
  std::string script = __FILE__;
  script = script.substr(0, script.find_last_of('/') + 1) + "expr_bench.lua";
  const std::string command = "lua5.4 '" + script + "' " + std::to_string(Runs) + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return 0;
  double ns = 0;
  if (std::fscanf(pipe, "ns_per_iteration %lf", &ns) != 1) ns = 0;
  pclose(pipe);
  return ns;
}

void BM_ExpressionPerPixel(benchmark::State& state) {
  TPixelProgram p = BuildProgram();
  const TCompiledCode& compiled = CompiledCode(p.Holder->Code);
  // Instructions executed per run: 15 before the branch, 6 or 5 in it, 8 after.
  double instructions = 0;
  for (int i = 0; i < Runs; ++i) {
    p.X->Value = float(i) * 0.001f;
    NativePixel(p);
    instructions += p.R->Value < p.Y->Value ? 29 : 28;
  }
  instructions /= Runs;

  // The three loops take turns in slices, so that a change of load or clock
  // speed on a shared machine touches them alike.
  constexpr int Slices = 20;
  double machine = 0, direct = 0, native = 0;
  for (auto _ : state) {
    for (int slice = 0; slice < Slices; ++slice) {
      const int from = slice * (Runs / Slices), to = from + Runs / Slices;
      machine += SecondsFor([&] {
        for (int i = from; i < to; ++i) {
          p.X->Value = float(i) * 0.001f;
          ExecuteCode(p.Holder->Code);
        }
      });
      direct += SecondsFor([&] {
        for (int i = from; i < to; ++i) {
          p.X->Value = float(i) * 0.001f;
          ExecuteCompiledCode(compiled);
        }
      });
      native += SecondsFor([&] {
        for (int i = from; i < to; ++i) {
          p.X->Value = float(i) * 0.001f;
          NativePixel(p);
          benchmark::ClobberMemory();
        }
      });
    }
  }
  const double runs = double(Runs) * double(state.iterations());
  const double machineNs = machine / runs * 1e9;
  const double luaNs = LuaNanosecondsPerRun();
  state.counters["ns_per_run"] = machineNs;
  state.counters["ns_per_instruction"] = machineNs / instructions;
  state.counters["ratio_vs_native"] = machine / native;
  state.counters["ratio_vs_lua"] = luaNs > 0 ? machineNs / luaNs : 0;
  state.counters["ratio_lookup"] = machine / direct;
  if (luaNs == 0) state.SetLabel("lua5.4 not found: no Lua figure");
  DestroyProgram(p);
}
BENCHMARK(BM_ExpressionPerPixel)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanu
