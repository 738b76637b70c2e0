// The voice record: one sounding note of the synthesiser, and at the same
// time the parameter block of a sound. A sound component holds one TVoice
// whose parameter fields are its properties and whose other fields stay zero;
// starting a note copies the whole block into a pool voice, so later changes
// to the sound affect only notes started later.
//
// Every field is a plain byte, int32, float or the blob pair, so a component
// can declare each parameter as a property at its offset in the block.
// Letters in the comments: P parameter (a sound property), R run-time state,
// D derived at every control tick.
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/enumeration.h"
#include "core/property.h"

namespace vanu {

// Envelope states, in the order a note runs through them.
enum TEnvelopeState : uint8_t {
  esStart = 0,
  esAttack = 1,
  esDecay = 2,
  esSustain = 3,
  esRelease = 4,
  esDone = 5,
};

struct TEnvelope {
  uint8_t Active = 0;    // P boolean
  float Attack = 0;      // P seconds
  float Decay = 0;       // P seconds
  float Sustain = 0;     // P level 0..1
  float Release = 0;     // P seconds
  uint8_t State = esStart;  // R
  float Rate = 0;        // R change of Value per second
  float Value = 0;       // R the output, 0..1
};

// An LFO's Waveform; any other value leaves the output unchanged.
#define VANU_LFO_WAVEFORMS(X)                                                \
  X(lfSine, 0, "Sine", "sine at 20 × `Speed` Hz")                            \
  X(lfRandom, 1, "Random", "a new random value 40 × `Speed` times a second") \
  X(lfSquare, 2, "Square", "square wave")
VANU_ENUMERATION(TLfoWaveform, LfoWaveformValues, VANU_LFO_WAVEFORMS);

struct TLfo {
  uint8_t Active = 0;    // P boolean
  uint8_t Bipolar = 0;   // P boolean: output -1..1 instead of 0..1
  uint8_t Waveform = 0;  // P TLfoWaveform
  float Speed = 0;       // P rate factor
  float Value = 0;       // R the output
  float Phase = 0;       // R seconds (sine, square) or fraction of a step (random)
  bool operator==(const TLfo&) const = default;
};

// A modulation slot's Source; others read 0.
#define VANU_MODULATION_SOURCES(X)                             \
  X(msEnvelope1, 0, "Envelope1", "envelope 1")                 \
  X(msEnvelope2, 1, "Envelope2", "envelope 2")                 \
  X(msLfo1, 2, "Lfo1", "the sound's LFO 1")                    \
  X(msLfo2, 3, "Lfo2", "the sound's LFO 2")                    \
  X(msGlobalLfo1, 4, "GlobalLfo1", "the mixer's global LFO 1") \
  X(msGlobalLfo2, 5, "GlobalLfo2", "the mixer's global LFO 2")
VANU_ENUMERATION(TModulationSource, ModulationSourceValues, VANU_MODULATION_SOURCES);

// Destination: an index into ModulationDestinations (TModulationTarget);
// others change nothing.
struct TModulation {
  uint8_t Active = 0;       // P boolean
  uint8_t Source = 0;       // P TModulationSource
  uint8_t Destination = 0;  // P TModulationTarget
  float Amount = 0;         // P source multiplier
  float Base = 0;           // R the destination's value when the note started
};

// Oscillator 1's waveform.
#define VANU_OSC1_WAVEFORMS(X)                                                                     \
  X(o1Square, 0, "Square", "square wave, switching at `Osc1PulseWidth`")                           \
  X(o1Saw, 1, "Saw", "sawtooth")                                                                   \
  X(o1Noise, 2, "Noise",                                                                           \
    "noise, a new random value about four times per period of the note; below `Volume` 1 quieter " \
    "than a square, about 3 dB louder per octave (docs/how-a-frame-runs.md, \"Sound units\")")
VANU_ENUMERATION(TOsc1Waveform, Osc1WaveformValues, VANU_OSC1_WAVEFORMS);
// Oscillator 2's waveform.
#define VANU_OSC2_WAVEFORMS(X)            \
  X(o2Square, 0, "Square", "square wave") \
  X(o2Saw, 1, "Saw", "sawtooth")
VANU_ENUMERATION(TOsc2Waveform, Osc2WaveformValues, VANU_OSC2_WAVEFORMS);
// The format of a sound's recorded samples: any value but 0 reads 16 bits.
#define VANU_SAMPLE_FORMATS(X)                       \
  X(sfSigned8, 0, "Signed8", "signed 8-bit samples") \
  X(sfSigned16, 1, "Signed16", "signed 16-bit samples, little-endian (any value but 0)")
VANU_ENUMERATION(TSampleFormat, SampleFormatValues, VANU_SAMPLE_FORMATS);

struct TVoice {
  uint8_t Active = 0;         // R 1 while sounding; 0 marks a free pool slot
  float NoteNumber = 0;       // R 69 is 440 Hz; set at note start, modulatable
  float ElapsedTime = 0;      // R seconds since the note started
  float Volume = 0;           // P 0..1
  float Length = 0;           // P note duration in seconds
  float NoteOffset = 0;       // P semitones added for both oscillators
  uint8_t Osc1Waveform = 0;   // P TOsc1Waveform
  float Osc1NoteOffset = 0;   // P semitones
  float Osc1Frequency = 0;    // D Hz
  float Osc1PulseWidth = 0;   // P -1..1; 0 is a 50 % square
  int32_t Osc1Phase = 0;      // R wraps at 2^32
  int32_t Osc1Step = 0;       // D phase increment per frame
  int32_t PulseThreshold = 0; // D the square wave's switch point
  uint8_t Osc2Waveform = 0;   // P TOsc2Waveform
  float Osc2NoteOffset = 0;   // P semitones
  float Osc2Frequency = 0;    // D Hz
  int32_t Osc2Phase = 0;      // R
  int32_t Osc2Step = 0;       // D
  TEnvelope Envelopes[2] = {};
  uint8_t Osc2Enabled = 0;    // P boolean
  uint8_t HardSync = 0;       // P boolean: restart oscillator 2 when oscillator 1 wraps
  uint8_t FilterEnabled = 0;  // P boolean
  float FilterCutoff = 0;     // P 0..0.99
  float FilterResonance = 0;  // P 0..0.99
  TModulation Modulations[4] = {};
  TLfo Lfos[2] = {};
  float Pan = 0;              // P 0 left .. 1 right
  float Osc2Volume = 0;       // P 0..1
  int32_t VolumeInt = 0;      // D 0..64
  int32_t LeftGain = 0;       // D 0..64
  int32_t RightGain = 0;      // D 0..64
  int32_t Osc2VolumeInt = 0;  // D 0..64
  int32_t FilterFeedbackInt = 0;  // D feedback × 256
  int32_t FilterCutoffInt = 0;    // D cutoff × 256
  int32_t FilterState0 = 0;   // R the two filter poles
  int32_t FilterState1 = 0;
  // P optional raw sample, owned by the sound and shared by its voices.
  TJBinary SampleData = {};
  float SampleRate = 0;       // P does not change the pitch (see ComputeVoiceRates)
  int32_t SampleLoopStart = 0;  // P sample index to loop to; negative plays once
  int32_t SampleStep = 0;     // D 20.12 fixed-point positions per frame
  uint32_t SamplePosition = 0;  // R 20.12 fixed point
  int32_t SampleCount = 0;    // R samples in SampleData, set at note start
  uint8_t SampleFormat = 0;   // P TSampleFormat
  TVoice* Next = nullptr;     // R link in its channel's voice list
};

// Components declare the parameters by offset, so the block must stay plain.
static_assert(std::is_standard_layout_v<TVoice> && std::is_trivially_copyable_v<TVoice>);

}  // namespace vanu
