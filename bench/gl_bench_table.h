// What the render benchmarks share: a GL table whose entries do nothing, so
// that a benchmark measures the engine's own work around its GL calls; the
// check that the engine and its hand-written reference make the same calls;
// and the clock they are timed by.
#pragma once

#include <time.h>

#include <string_view>
#include <vector>

#include "platform/gl.h"

namespace vanu {

// The names of the calls a traced table received, in order.
inline std::vector<const char*> Trace;

template <class R>
R Nothing() {
  return R();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
// Every entry returns at once (queries answer zero); the capability flags
// are those of a driver with every extension. A traced table also appends
// each call's name to Trace, so a benchmark can check once that the engine
// and its hand-written reference make the same calls.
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

// Runs `engine`, then `reference`, once each on a traced empty table and
// returns how many GL calls the engine made, or -1 when the reference made
// other calls (by name, order and count). Leaves the untraced empty table
// installed for the timing.
template <class Engine, class Reference>
long CountSameCalls(Engine engine, Reference reference) {
  gl = EmptyTable(true);
  engine();
  const std::vector<const char*> calls = Trace;
  Trace.clear();
  reference();
  bool same = calls.size() == Trace.size();
  for (size_t i = 0; same && i < calls.size(); ++i) same = std::string_view(calls[i]) == Trace[i];
  Trace.clear();
  gl = EmptyTable(false);
  return same ? static_cast<long>(calls.size()) : -1;
}

}  // namespace vanu
