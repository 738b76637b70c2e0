// The lane kernels for any processor of the architecture.
#define VANU_LANE_KERNELS LaneKernelsBaseline
#include "audio/lane_kernels.inc"
