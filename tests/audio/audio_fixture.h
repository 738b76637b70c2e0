// Shared set-up for the audio tests: a synthesiser in its start-up state, a
// sound with the sound component's default parameters, and mixing helpers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "audio/audio_output.h"
#include "audio/mixer.h"
#include "audio/synthesizer.h"
#include "math/random.h"

namespace vanu {

// The parameter block a sound component starts with: a 1 s square wave at
// volume 0.25, centred, oscillator 2 at full level when enabled, envelopes
// sustaining at 1.
inline TVoice DefaultSound() {
  TVoice sound;
  sound.Length = 1.0f;
  sound.Volume = 0.25f;
  sound.Osc2Volume = 1.0f;
  sound.Pan = 0.5f;
  sound.Envelopes[0].Sustain = 1.0f;
  sound.Envelopes[1].Sustain = 1.0f;
  return sound;
}

// Mixes `frames` frames in calls of `step` frames, each into a zeroed block,
// as the output thread does; returns the interleaved values.
inline std::vector<int32_t> MixFrames(int32_t frames, int32_t step = ControlTickFrames) {
  std::vector<int32_t> out(size_t(2 * frames), 0);
  for (int32_t done = 0; done < frames; done += step) {
    MixAudio(out.data() + 2 * done, std::min(step, frames - done));
  }
  return out;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Synthesizer.Reset();
    ResetAudioOutput();
    RandomSeed = 0;
  }
  void TearDown() override { Synthesizer.Reset(); }

  // Queues and starts one note.
  static void PlayNote(const TVoice& sound, int32_t channel = 0, float note = 69.0f) {
    EmitNote(&sound, channel, note, 0.0f, 1.0f);
    FlushNotes();
  }

  static int32_t ActiveVoices() {
    int32_t count = 0;
    for (const TVoice& voice : Synthesizer.VoicePool) count += voice.Active;
    return count;
  }
};

}  // namespace vanu
