// The voices' resonant low-pass filter: two poles per voice, in 32-bit
// integer arithmetic that wraps around, divisions by 256 rounding toward
// zero. Runs on the audio thread and allocates nothing.
#pragma once

#include <cstdint>

#include "audio/synth_limits.h"
#include "audio/voice.h"

namespace vanu {

// For each voice k with FilterEnabled, replaces the n (0..882) values of
// blocks[k] by the filter's response and advances the voice's filter poles.
void FilterVoiceBlocks(TVoice* const* voices, int32_t count, int32_t (*blocks)[MaxRenderFrames],
                       int32_t n);

}  // namespace vanu
