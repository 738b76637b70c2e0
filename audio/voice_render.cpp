#include "audio/voice_render.h"

#include <cassert>
#include <cmath>

#include "audio/fixed_point.h"
#include "math/random.h"

namespace vanu {

namespace {

// ---------------------------------------------------------------------------
// Voices one at a time: sample playback, noise and unknown waveforms. Their
// source depends on the previous frame's output or on the shared random
// generator, so they run frame by frame, in the order of voices.

// Sample k as a 16-bit value: 8-bit samples are scaled by 256. The caller
// keeps k below SampleCount, which never exceeds what the blob holds.
int32_t SampleAt(const TVoice& voice, uint32_t k) {
  const uint8_t* bytes = voice.SampleData.Data;
  if (voice.SampleFormat == sfSigned8) return int32_t(int8_t(bytes[k])) * 256;
  return int32_t(int16_t(uint16_t(bytes[2 * k] | (bytes[2 * k + 1] << 8))));
}

// The sample value at the voice's 20.12 position, interpolated linearly
// towards the next sample (from the last sample, towards the first); then
// the position advances, and past the end it loops to SampleLoopStart, or
// stays there, silent, when that is negative.
int32_t NextSampleValue(TVoice& voice) {
  const uint32_t count = uint32_t(voice.SampleCount);
  uint32_t position = voice.SamplePosition;
  const uint32_t i = position >> 12;
  int32_t a = 0;
  if (i < count) {
    const int32_t f = int32_t(position & 0xFFF);
    const uint32_t i2 = i + 1 < count ? i + 1 : 0;
    a = SampleAt(voice, i) * (4096 - f) / 4096 + SampleAt(voice, i2) * f / 4096;
  }
  position += uint32_t(voice.SampleStep);
  if ((position >> 12) >= count && voice.SampleLoopStart >= 0) {
    position = (uint32_t(voice.SampleLoopStart) << 12) | (position & 0xFFF);
  }
  voice.SamplePosition = position;
  return a;
}

// Oscillators 1 and 2 of a voice that plays a square or saw and no sample:
// these run side by side in the lanes.
bool HasPeriodicSource(const TVoice& voice) {
  return voice.SampleData.Size <= 0 && voice.Osc1Waveform <= o1Saw;
}

// Steps 1 to 5 for each frame of a voice without a periodic source: the
// sample or noise, hard sync, oscillator 2, the voice volume; the values go
// to the voice's column (one every LaneWidth). A disabled oscillator 2 runs
// with step and level 0, which adds nothing and leaves its phase alone.
void RenderSource(TVoice& voice, int32_t* column, int32_t n) {
  const bool playsSample = voice.SampleData.Size > 0;
  const bool noise = voice.Osc1Waveform == o1Noise;
  const uint8_t waveform2 = voice.Osc2Waveform;
  const bool hardSync = voice.HardSync != 0;
  const int32_t step1 = voice.Osc1Step;
  const int32_t step2 = voice.Osc2Enabled ? voice.Osc2Step : 0;
  const int32_t osc2Volume = voice.Osc2Enabled ? voice.Osc2VolumeInt : 0;
  const int32_t volume = voice.VolumeInt;
  int32_t phase1 = voice.Osc1Phase;
  int32_t phase2 = voice.Osc2Phase;
  int32_t previousPhase1 = phase1;  // the first frame compares the phase with itself
  // The running value: a noise oscillator between draws, or an unknown
  // waveform, keeps the previous frame's final output.
  int32_t a = 0;

  for (int32_t i = 0; i < n; ++i) {
    if (playsSample) {
      a = NextSampleValue(voice);
    } else if (noise && phase1 >= 0) {
      a = int32_t(std::nearbyint(double(RandomFloat()) * 65535.0)) - 32768;
      phase1 = WrapSub(phase1, 0x3FFFFFFF);
    }

    const bool wrapped = hardSync & (previousPhase1 > 0) & (phase1 < 0);
    phase2 = wrapped ? phase1 : phase2;
    previousPhase1 = phase1;
    phase1 = WrapAdd(phase1, step1);

    const int32_t square2 = phase2 < 0 ? -32768 : 32768;
    const int32_t saw2 = phase2 / 65536;
    const int32_t d = waveform2 == o2Square ? square2 : (waveform2 == o2Saw ? saw2 : 0);
    phase2 = WrapAdd(phase2, step2);
    a = WrapAdd(a, WrapMul(d, osc2Volume) / 64);

    a = WrapMul(a, volume) / 64;
    column[i * LaneWidth] = a;
  }
  voice.Osc1Phase = phase1;
  voice.Osc2Phase = phase2;
}

// ---------------------------------------------------------------------------
// Voices with a periodic source, and the filters of all, LaneWidth at a time.

// The lanes' parameters gathered from the group's voices (null for an unused lane).
TLaneGroup OpenLaneGroup(TVoice* const* voices) {
  TLaneGroup g = {};
  for (int32_t l = 0; l < LaneWidth; ++l) {
    const TVoice* voice = voices[l];
    if (voice == nullptr) continue;
    const bool periodic = HasPeriodicSource(*voice);
    const bool osc2 = periodic && voice->Osc2Enabled;
    g.Phase1[l] = voice->Osc1Phase;
    g.Phase2[l] = voice->Osc2Phase;
    g.Step1[l] = periodic ? voice->Osc1Step : 0;
    g.Step2[l] = osc2 ? voice->Osc2Step : 0;
    g.Threshold[l] = voice->PulseThreshold;
    g.Volume[l] = voice->VolumeInt;
    g.Osc2Volume[l] = osc2 ? voice->Osc2VolumeInt : 0;
    g.Square1[l] = -int32_t(voice->Osc1Waveform == o1Square);
    g.Square2[l] = -int32_t(voice->Osc2Waveform == o2Square);
    g.Saw2[l] = -int32_t(voice->Osc2Waveform == o2Saw);
    g.Sync[l] = -int32_t(periodic && voice->HardSync != 0);
    g.Given[l] = -int32_t(!periodic);
    g.Filter[l] = -int32_t(voice->FilterEnabled != 0);
    g.Feedback[l] = voice->FilterFeedbackInt;
    g.Cutoff[l] = voice->FilterCutoffInt;
    g.S0[l] = voice->FilterState0;
    g.S1[l] = voice->FilterState1;
  }
  return g;
}

// The state the block advanced, back into the voices: phases of the lanes
// that ran their oscillators here, poles of the lanes with the filter on.
void CloseLaneGroup(const TLaneGroup& g, TVoice* const* voices) {
  for (int32_t l = 0; l < LaneWidth; ++l) {
    TVoice* voice = voices[l];
    if (voice == nullptr) continue;
    if (HasPeriodicSource(*voice)) {
      voice->Osc1Phase = g.Phase1[l];
      voice->Osc2Phase = g.Phase2[l];
    }
    if (voice->FilterEnabled) {
      voice->FilterState0 = g.S0[l];
      voice->FilterState1 = g.S1[l];
    }
  }
}

}  // namespace

void RenderVoices(TVoice* const* voices, int32_t count, TVoiceLanes& lanes, int32_t n) {
  assert(n >= 0 && n <= MaxRenderFrames && "mix voices in blocks of at most one control tick");
  assert(count >= 0 && count <= VoiceCount);
  for (int32_t k = 0; k < count; ++k) {
    if (!HasPeriodicSource(*voices[k])) {
      RenderSource(*voices[k], LaneColumn(lanes, k), n);
    }
  }
  for (int32_t first = 0; first < count; first += LaneWidth) {
    TVoice* group[LaneWidth] = {};
    for (int32_t l = 0; l < LaneWidth && first + l < count; ++l) group[l] = voices[first + l];
    TLaneGroup g = OpenLaneGroup(group);
    LaneKernels->RenderGroup(g, lanes.Values[first / LaneWidth], n);
    CloseLaneGroup(g, group);
  }
}

void AddPanned(const TVoice& voice, const int32_t* column, int32_t* mix, int32_t n) {
  const int32_t left = voice.LeftGain;
  const int32_t right = voice.RightGain;
  // v·gain is a multiple of 256 (v is x·256, and wrapping around 2^32 keeps
  // that), so its division by 64 is exact and an arithmetic shift gives the
  // same result without the rounding fix-up.
  for (int32_t i = 0; i < n; ++i) {
    const int32_t v = WrapMul(column[i * LaneWidth], 256);
    mix[2 * i] = WrapAdd(mix[2 * i], WrapMul(v, left) >> 6);
    mix[2 * i + 1] = WrapAdd(mix[2 * i + 1], WrapMul(v, right) >> 6);
  }
}

}  // namespace vanu
