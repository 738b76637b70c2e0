#include "audio/voice_filter.h"

#include "audio/fixed_point.h"

namespace vanu {

namespace {

// One voice's filter while a block runs: coefficients, the two poles and
// the block whose outputs it replaces.
struct TFilterLane {
  int32_t* Block;
  int32_t Feedback;
  int32_t Cutoff;
  int32_t S0;
  int32_t S1;
};

TFilterLane OpenFilterLane(const TVoice& voice, int32_t* block) {
  return TFilterLane{block, voice.FilterFeedbackInt, voice.FilterCutoffInt, voice.FilterState0,
                     voice.FilterState1};
}

void CloseFilterLane(const TFilterLane& lane, TVoice& voice) {
  voice.FilterState0 = lane.S0;
  voice.FilterState1 = lane.S1;
}

// Output i of the block replaced by the two-pole low-pass response.
inline void FilterFrame(TFilterLane& lane, int32_t i) {
  const int32_t x = lane.Block[i];
  const int32_t t =
      WrapAdd(WrapMul(WrapSub(lane.S0, lane.S1), lane.Feedback) / 256, WrapSub(x, lane.S0));
  lane.S0 = WrapAdd(lane.S0, WrapMul(lane.Cutoff, t) / 256);
  lane.S1 = WrapAdd(lane.S1, WrapMul(WrapSub(lane.S0, lane.S1), lane.Cutoff) / 256);
  lane.Block[i] = lane.S1;
}

void FilterOne(TFilterLane& lane, int32_t n) {
  TFilterLane a = lane;
  for (int32_t i = 0; i < n; ++i) FilterFrame(a, i);
  lane = a;
}

// Four voices' filters side by side. Each filter is a serial chain of
// multiplies and divisions whose latency, not its work, limits its speed;
// interleaving four independent chains keeps the processor busy. The lanes
// are copied into locals so that their state stays in registers, and the
// function is kept out of line: inlined into its caller, the compiler packs
// the lane states into vector registers and the chains get half as fast.
[[gnu::noinline]] void FilterFour(TFilterLane* lanes, int32_t n) {
  TFilterLane a = lanes[0], b = lanes[1], c = lanes[2], d = lanes[3];
  for (int32_t i = 0; i < n; ++i) {
    FilterFrame(a, i);
    FilterFrame(b, i);
    FilterFrame(c, i);
    FilterFrame(d, i);
  }
  lanes[0] = a;
  lanes[1] = b;
  lanes[2] = c;
  lanes[3] = d;
}

}  // namespace

void FilterVoiceBlocks(TVoice* const* voices, int32_t count, int32_t (*blocks)[MaxRenderFrames],
                       int32_t n) {
  TVoice* filteredVoices[VoiceCount];
  TFilterLane lanes[VoiceCount];
  int32_t filtered = 0;
  for (int32_t k = 0; k < count; ++k) {
    if (!voices[k]->FilterEnabled) continue;
    filteredVoices[filtered] = voices[k];
    lanes[filtered++] = OpenFilterLane(*voices[k], blocks[k]);
  }
  int32_t k = 0;
  for (; k + 4 <= filtered; k += 4) FilterFour(lanes + k, n);
  for (; k < filtered; ++k) FilterOne(lanes[k], n);
  for (k = 0; k < filtered; ++k) CloseFilterLane(lanes[k], *filteredVoices[k]);
}

}  // namespace vanu
