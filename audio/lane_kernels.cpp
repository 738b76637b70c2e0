#include "audio/lane_kernels.h"

namespace vanu {

bool HasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();  // may run before the run-time library's own start-up
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

const TLaneKernels* LaneKernels = HasAvx2() ? &LaneKernelsAvx2 : &LaneKernelsBaseline;

}  // namespace vanu
