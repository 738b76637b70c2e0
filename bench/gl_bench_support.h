// What the benchmarks that drive OpenGL share: a GL table whose entries do
// nothing (optionally tracing their names, to check once that two frames
// make the same calls) and the thread's processor time.
#pragma once

#include <time.h>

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

}  // namespace vanu::bench
