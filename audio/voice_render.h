// Turning one voice into samples: oscillator 1 or sample playback, hard sync,
// oscillator 2, voice volume, the resonant low-pass filter and the pan gains.
// All per-frame work is 32-bit integer arithmetic that wraps around; every
// division by a power of two rounds toward zero. Runs on the audio thread
// with AudioLock held and allocates nothing.
#pragma once

#include <cstdint>

#include "audio/synth_limits.h"
#include "audio/voice.h"

namespace vanu {

// Renders n (0..882) frames of each of the count voices into its block,
// voices[k] into blocks[k]: the source, oscillator 2 and the voice volume,
// then the filter of the voices that have it on. Advances the voices' phases,
// sample positions and filter poles. Noise draws follow the order of voices.
void RenderVoices(TVoice* const* voices, int32_t count, int32_t (*blocks)[MaxRenderFrames],
                  int32_t n);

// Adds a rendered block into mix (n stereo frames, left then right), each
// output x as x·256·gain/64 per side.
void AddPanned(const TVoice& voice, const int32_t* block, int32_t* mix, int32_t n);

}  // namespace vanu
