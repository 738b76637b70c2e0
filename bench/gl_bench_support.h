// What the benchmarks that drive OpenGL share: a GL table whose entries do
// nothing, a check that the engine and a hand-written reference make the
// same calls on it, and timing both in turn on the thread's processor time.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gl.h"

namespace vanu::bench {

// The names of the calls a traced table received, in order.
inline std::vector<const char*> Trace;

template <class R>
R Nothing() {
  return R();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
// Every entry returns at once (queries answer zero); the capability flags
// are those of a driver with every extension.
inline TGLTable EmptyTable(bool traced) {
  TGLTable table;
#define VANU_GL_EMPTY(ret, name, params, args) \
  table.name = traced ? +[] params -> ret {    \
    Trace.push_back(#name);                    \
    return Nothing<ret>();                     \
  } : +[] params -> ret { return Nothing<ret>(); };
  VANU_GL_CORE_FUNCTIONS(VANU_GL_EMPTY)
  VANU_GL_EXTENSION_FUNCTIONS(VANU_GL_EMPTY)
#undef VANU_GL_EMPTY
  table.ShadersSupported = table.MultiTextureSupported = table.VertexBuffersSupported = true;
  return table;
}
#pragma GCC diagnostic pop

// This thread's processor time: on a shared machine wall time mostly
// measures the other processes.
inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Processor time of the whole process: Mesa rasterises on threads of its
// own, which this thread's time would leave out.
inline double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs each once on a tracing table: the number of calls the engine made
// when the reference made the same ones (by name, in order), else -1.
// Leaves the table empty and untraced.
template <class Engine, class Native>
int64_t SameCalls(Engine engine, Native native) {
  gl = EmptyTable(true);
  Trace.clear();
  engine();
  const std::vector<const char*> engineCalls = Trace;
  Trace.clear();
  native();
  const bool same = std::equal(engineCalls.begin(), engineCalls.end(), Trace.begin(), Trace.end(),
                               [](const char* a, const char* b) { return std::string(a) == b; });
  Trace.clear();
  gl = EmptyTable(false);
  return same ? static_cast<int64_t>(engineCalls.size()) : -1;
}

// Times both in turn, once per iteration of the state; returns the engine's
// and the reference's processor seconds in all, by `clock`.
template <class Engine, class Native>
std::pair<double, double> TimeBoth(benchmark::State& state, Engine engine, Native native,
                                   double (*clock)() = ThreadSeconds) {
  double engineSeconds = 0, nativeSeconds = 0;
  for (auto _ : state) {
    double start = clock();
    engine();
    engineSeconds += clock() - start;
    start = clock();
    native();
    nativeSeconds += clock() - start;
  }
  return {engineSeconds, nativeSeconds};
}

}  // namespace vanu::bench
