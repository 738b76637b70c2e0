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

// Waveform 0 sine (20·Speed Hz), 1 random (40·Speed new values per second),
// 2 square (40·Speed Hz); any other value leaves the output unchanged.
struct TLfo {
  uint8_t Active = 0;    // P boolean
  uint8_t Bipolar = 0;   // P boolean: output -1..1 instead of 0..1
  uint8_t Waveform = 0;  // P
  float Speed = 0;       // P rate factor
  float Value = 0;       // R the output
  float Phase = 0;       // R seconds (sine, square) or fraction of a step (random)
  bool operator==(const TLfo&) const = default;
};

// Source 0, 1: envelopes; 2, 3: voice LFOs; 4, 5: global LFOs; others read 0.
// Destination: an index into ModulationDestinations; others change nothing.
struct TModulation {
  uint8_t Active = 0;       // P boolean
  uint8_t Source = 0;       // P
  uint8_t Destination = 0;  // P
  float Amount = 0;         // P source multiplier
  float Base = 0;           // R the destination's value when the note started
};

struct TVoice {
  uint8_t Active = 0;         // R 1 while sounding; 0 marks a free pool slot
  float NoteNumber = 0;       // R 69 is 440 Hz; set at note start, modulatable
  float ElapsedTime = 0;      // R seconds since the note started
  float Volume = 0;           // P 0..1
  float Length = 0;           // P note duration in seconds
  float NoteOffset = 0;       // P semitones added for both oscillators
  uint8_t Osc1Waveform = 0;   // P 0 square, 1 saw, 2 noise
  float Osc1NoteOffset = 0;   // P semitones
  float Osc1Frequency = 0;    // D Hz
  float Osc1PulseWidth = 0;   // P -1..1; 0 is a 50 % square
  int32_t Osc1Phase = 0;      // R wraps at 2^32
  int32_t Osc1Step = 0;       // D phase increment per frame
  int32_t PulseThreshold = 0; // D the square wave's switch point
  uint8_t Osc2Waveform = 0;   // P 0 square, 1 saw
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
  uint8_t SampleFormat = 0;   // P 0 signed 8-bit, otherwise signed 16-bit little-endian
  TVoice* Next = nullptr;     // R link in its channel's voice list
};

// Components declare the parameters by offset, so the block must stay plain.
static_assert(std::is_standard_layout_v<TVoice> && std::is_trivially_copyable_v<TVoice>);

}  // namespace vanu
