// The lane kernels for processors with AVX2 (this file is compiled with
// -mavx2; nothing here runs unless HasAvx2()).
#define VANU_LANE_KERNELS LaneKernelsAvx2
#include "audio/lane_kernels.inc"
