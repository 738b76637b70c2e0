// Turning voices into samples: oscillator 1 or sample playback, hard sync,
// oscillator 2, voice volume, the resonant low-pass filter and the pan gains.
// All per-frame work is 32-bit integer arithmetic that wraps around; every
// division by a power of two rounds toward zero. Runs on the audio thread
// with AudioLock held and allocates nothing.
#pragma once

#include <cstdint>

#include "audio/lane_kernels.h"
#include "audio/synth_limits.h"
#include "audio/voice.h"

namespace vanu {

// Voices are rendered side by side, LaneWidth to a group, so that one
// processor instruction advances a whole group's oscillators and filters.
constexpr int32_t LaneGroups = VoiceCount / LaneWidth;

// The rendered blocks: frame i of voice slot k is
// Values[k / LaneWidth][i][k % LaneWidth].
struct TVoiceLanes {
  alignas(64) int32_t Values[LaneGroups][MaxRenderFrames][LaneWidth];
};

// Voice slot k's block, one value every LaneWidth.
inline int32_t* LaneColumn(TVoiceLanes& lanes, int32_t k) {
  return &lanes.Values[k / LaneWidth][0][k % LaneWidth];
}

// Renders n (0..882) frames of each of the count (at most VoiceCount) voices
// into slot k for voices[k]: the source, oscillator 2 and the voice volume,
// then the filter of the voices that have it on. Advances the voices' phases,
// sample positions and filter poles. Noise draws follow the order of voices.
void RenderVoices(TVoice* const* voices, int32_t count, TVoiceLanes& lanes, int32_t n);

// Adds a rendered block (a LaneColumn) into mix (n stereo frames, left then
// right), each output x as x·256·gain/64 per side.
void AddPanned(const TVoice& voice, const int32_t* column, int32_t* mix, int32_t n);

}  // namespace vanu
