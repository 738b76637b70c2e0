// Mixing: each channel's voices, echo and volume, the sum of the channels
// and the master volume, in blocks cut at the control ticks. Runs on the
// audio thread with AudioLock held and allocates nothing.
#pragma once

#include <cstdint>

#include "audio/synthesizer.h"

namespace vanu {

// Adds n stereo frames of the synthesiser's output into out (2n values the
// caller has zeroed, left then right), running the control tick every 882
// frames. AudioLock must be held.
void MixAudio(int32_t* out, int32_t n);

}  // namespace vanu
