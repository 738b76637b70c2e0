#include "audio/voice_control.h"

#include <cmath>

#include "audio/fixed_point.h"
#include "audio/modulation_table.h"
#include "audio/synth_limits.h"
#include "math/random.h"
#include "math/scalar.h"
#include "math/transcendental.h"

namespace vanu {

namespace {

float FractionalPart(float x) { return x - std::trunc(x); }

// The frequency of a note n semitones from A 440 Hz, offset by `offset` semitones.
float NoteFrequency(float n, float offset) {
  return Power(2.0f, float((double(n) + double(offset)) / 12.0)) * 440.0f;
}

// A 32-bit phase increment per output frame: a full turn is 2^32.
int32_t PhaseStep(float frequency) {
  return RoundLow32(double(frequency) / OutputRate * 2.0 * 2147483647.0);
}

// Sample positions advance frequency / 44100 per frame, in 20.12 fixed point:
// a sample plays at its recorded speed at 44100 Hz. SampleRate cancels out of
// the divisor; a rate of 0 (or one whose divisor is not a positive finite
// number) is taken as cancelled too, so such a sample plays normally.
int32_t SampleStep(float frequency, float sampleRate) {
  float divisor = (float(OutputRate) / sampleRate) * sampleRate;
  if (!(std::isfinite(divisor) && divisor > 0.0f)) divisor = float(OutputRate);
  return RoundLow32(double(frequency) / double(divisor) * 4096.0);
}

float ModulationSource(const TVoice& voice, uint8_t source, const TLfo globalLfos[2]) {
  switch (source) {
    case msEnvelope1:
    case msEnvelope2:
      return voice.Envelopes[source - msEnvelope1].Value;
    case msLfo1:
      return voice.Lfos[0].Value;
    case msLfo2:
      return voice.Lfos[1].Value;
    case msGlobalLfo1:
      return globalLfos[0].Value;
    case msGlobalLfo2:
      return globalLfos[1].Value;
    default:
      return 0.0f;
  }
}

void WriteModulation(TVoice& voice, const TModulation& slot, float e) {
  if (slot.Destination >= ModulationDestinationCount) return;
  const TModulationDestination& destination = ModulationDestinations[slot.Destination];
  float value = 0.0f;
  switch (destination.Rule) {
    case mrOffset:
      value = slot.Base + e;
      break;
    case mrTranspose:
      value = slot.Base + 24.0f * e;
      break;
    case mrScale:
      value = slot.Base * e;
      break;
  }
  if (destination.Clamped) value = Clamp(value, destination.Low, destination.High);
  destination.Field(voice) = value;
}

}  // namespace

void UpdateEnvelope(TEnvelope& env, const TVoice& voice, float dt) {
  switch (env.State) {
    case esStart:
      if (voice.Length > env.Release) {
        env.State = esAttack;
        if (env.Attack > 0.0f) {
          env.Rate = 1.0f / env.Attack;
          env.Value = 0.0f;
        } else {
          env.Value = 1.0f;
        }
      } else {
        // A note no longer than its release fades out over its whole length.
        env.State = esRelease;
        env.Value = 1.0f;
        env.Rate = 1.0f / voice.Length;
      }
      break;
    case esAttack:
      env.Value += env.Rate * dt;
      if (env.Value >= 1.0f) {
        env.Value = 1.0f;
        env.State = esDecay;
        if (env.Decay > 0.0f) {
          env.Rate = (env.Sustain - 1.0f) / env.Decay;
        } else {
          env.Value = env.Sustain;
        }
      }
      break;
    case esDecay:
      if (env.Value > env.Sustain) {
        env.Value += env.Rate * dt;
      } else {
        env.State = esSustain;
        env.Value = env.Sustain;
      }
      break;
    case esSustain:
      if (voice.Length - env.Attack - env.Decay - env.Release <= voice.ElapsedTime) {
        env.State = esRelease;
        // The release fades over the time left in the note, not over Release.
        if (env.Release > 0.0f) {
          env.Rate = 1.0f / (voice.Length - voice.ElapsedTime);
        } else {
          env.Value = 0.0f;
        }
      }
      break;
    case esRelease:
      if (env.Value > 0.0f) {
        env.Value -= env.Rate * dt;
      } else {
        env.Value = 0.0f;
        env.State = esDone;
      }
      break;
    default:
      break;
  }
}

void UpdateLfo(TLfo& lfo, float dt) {
  switch (lfo.Waveform) {
    case lfSine:  // at 20·Speed Hz
      lfo.Phase += dt;
      lfo.Value = float(Sine(TurnsToRadians(lfo.Phase * lfo.Speed * 20.0f)));
      if (!lfo.Bipolar) lfo.Value = lfo.Value * 0.5f + 0.5f;
      break;
    case lfRandom:  // a new value 40·Speed times per second
      lfo.Phase += lfo.Speed * 40.0f * dt;
      if (lfo.Phase > 1.0f) {
        lfo.Phase = FractionalPart(lfo.Phase);
        lfo.Value = RandomFloat();
        if (lfo.Bipolar) lfo.Value = 1.0f - 2.0f * lfo.Value;
      }
      break;
    case lfSquare:  // at 40·Speed Hz
      lfo.Phase += dt;
      lfo.Value = FractionalPart(lfo.Phase * lfo.Speed * 40.0f) > 0.5f ? 1.0f : 0.0f;
      if (lfo.Bipolar) lfo.Value = 1.0f - 2.0f * lfo.Value;
      break;
    default:
      break;
  }
}

void StoreModulationBases(TVoice& voice) {
  for (TModulation& slot : voice.Modulations) {
    if (!slot.Active) continue;
    slot.Base = slot.Destination < ModulationDestinationCount
                    ? ModulationDestinations[slot.Destination].Field(voice)
                    : 0.0f;
  }
}

void ApplyModulations(TVoice& voice, float dt, const TLfo globalLfos[2]) {
  for (TEnvelope& env : voice.Envelopes) {
    if (env.Active) UpdateEnvelope(env, voice, dt);
  }
  for (TLfo& lfo : voice.Lfos) {
    if (lfo.Active) UpdateLfo(lfo, dt);
  }
  // In slot order: a slot that modulates a later slot's Amount takes effect
  // in this same pass.
  for (TModulation& slot : voice.Modulations) {
    if (!slot.Active) continue;
    const float e = ModulationSource(voice, slot.Source, globalLfos) * slot.Amount;
    WriteModulation(voice, slot, e);
  }
}

// Integer conversions evaluate their operand in double, as an
// extended-precision unit would; the float fields round as floats.
void ComputeVoiceRates(TVoice& voice) {
  voice.VolumeInt = TruncateLow32(double(voice.Volume) * 64.0);
  voice.LeftGain = TruncateLow32(std::sqrt(1.0 - double(voice.Pan)) * 64.0);
  voice.RightGain = TruncateLow32(std::sqrt(double(voice.Pan)) * 64.0);

  const float n = float(double(voice.NoteNumber) - 69.0 + double(voice.NoteOffset));
  voice.Osc1Frequency = NoteFrequency(n, voice.Osc1NoteOffset);
  if (voice.SampleData.Size > 0) {
    voice.SampleStep = SampleStep(voice.Osc1Frequency, voice.SampleRate);
  }
  voice.Osc1Step = PhaseStep(voice.Osc1Frequency);
  if (voice.Osc1Waveform == o1Square) {
    voice.PulseThreshold = RoundLow32(2147483647.0 * double(voice.Osc1PulseWidth));
  }
  if (voice.Osc2Enabled) {
    voice.Osc2Frequency = NoteFrequency(n, voice.Osc2NoteOffset);
    voice.Osc2Step = PhaseStep(voice.Osc2Frequency);
    voice.Osc2VolumeInt = TruncateLow32(double(voice.Osc2Volume) * 64.0);
  }
  if (voice.FilterEnabled) {
    const double resonance = voice.FilterResonance;
    const double cutoff = voice.FilterCutoff;
    voice.FilterFeedbackInt = RoundLow32((resonance + resonance / (1.0 - cutoff)) * 256.0);
    voice.FilterCutoffInt = RoundLow32(cutoff * 256.0);
  }
}

}  // namespace vanu
