// The mixer's two inner loops, written for eight 32-bit lanes side by side:
// a group of voices advanced together through oscillators and filter, and a
// run of a channel through its echo. The loops are compiled twice, for the
// baseline processor and for one with AVX2, and LaneKernels points at the
// best set this processor runs; both give the same values bit for bit.
#pragma once

#include <cstdint>

namespace vanu {

constexpr int32_t LaneWidth = 8;

// One group's parameters and state, lane by lane. Masks are all ones (true)
// or zero. An unused lane holds zeros.
struct TLaneGroup {
  int32_t Phase1[LaneWidth], Phase2[LaneWidth];  // oscillator phases
  int32_t Step1[LaneWidth], Step2[LaneWidth];    // 0 where the oscillator does not run here
  int32_t Threshold[LaneWidth];                  // oscillator 1's square switch point
  int32_t Volume[LaneWidth], Osc2Volume[LaneWidth];
  int32_t Square1[LaneWidth];  // mask: oscillator 1 is a square (else a saw)
  int32_t Square2[LaneWidth];  // mask: oscillator 2 is a square
  int32_t Saw2[LaneWidth];     // mask: oscillator 2 is a saw (neither: it adds nothing)
  int32_t Sync[LaneWidth];     // mask: hard sync
  int32_t Given[LaneWidth];    // mask: the lane's source values are already in the block
  int32_t Filter[LaneWidth];   // mask: the filter is on
  int32_t Feedback[LaneWidth], Cutoff[LaneWidth];  // filter coefficients × 256
  int32_t S0[LaneWidth], S1[LaneWidth];            // filter poles
};

struct TLaneKernels {
  // n frames of a group into values[i][lane]: for each lane without Given,
  // oscillator 1 (square or saw), hard sync, oscillator 2 and the voice
  // volume; then, where Filter is set, the two-pole low-pass filter replaces
  // the value. Advances the phases and poles in g.
  void (*RenderGroup)(TLaneGroup& g, int32_t (*values)[LaneWidth], int32_t n);
  // count values of a channel through its echo and volume: e = read[i] / 4 +
  // mix[i] is written to write[i], and e·volume/64 added to out[i]. read and
  // write point into the same ring and may be any distance apart.
  void (*EchoRun)(const int32_t* read, int32_t* write, const int32_t* mix, int32_t* out,
                  int32_t count, int32_t volume);
};

extern const TLaneKernels LaneKernelsBaseline;
extern const TLaneKernels LaneKernelsAvx2;  // only on processors that have AVX2

// The set the mixer uses: chosen at start-up; tests may point it elsewhere.
extern const TLaneKernels* LaneKernels;

// Whether this processor runs LaneKernelsAvx2.
bool HasAvx2();

}  // namespace vanu
