// The destinations a voice's modulation slots can write, declared once as
// data: which field a destination number selects, how the source value is
// combined with the field's value at note start, and the range it is held in.
#pragma once

#include <cstdint>
#include <iterator>

#include "audio/voice.h"
#include "core/enumeration.h"

namespace vanu {

// How a modulation combines its start value Base with e = source × Amount.
enum TModulationRule : uint8_t {
  mrOffset,     // Base + e
  mrTranspose,  // Base + 24·e: one unit of e is two octaves
  mrScale,      // Base × e
};

struct TModulationDestination {
  float& (*Field)(TVoice& voice);
  TModulationRule Rule;
  bool Clamped;  // the result is held in Low..High (Clamp: NaN gives Low)
  float Low;
  float High;
};

// A modulation slot's Destination, by e = source × Amount.
#define VANU_MODULATION_TARGETS(X)                                               \
  X(mdFilterCutoff, 0, "FilterCutoff", "cutoff + e, held in 0..0.99")            \
  X(mdFilterResonance, 1, "FilterResonance", "resonance + e, held in 0..0.99")   \
  X(mdNoteNumber, 2, "NoteNumber", "note + 24 × e (one unit is two octaves)")    \
  X(mdLfo1Speed, 3, "Lfo1Speed", "LFO 1 speed + e, held in 0..1")                \
  X(mdLfo2Speed, 4, "Lfo2Speed", "LFO 2 speed + e, held in 0..1")                \
  X(mdMod1Amount, 5, "Mod1Amount", "slot 1 amount + e, held in 0..1")            \
  X(mdMod2Amount, 6, "Mod2Amount", "slot 2 amount + e, held in 0..1")            \
  X(mdMod3Amount, 7, "Mod3Amount", "slot 3 amount + e, held in 0..1")            \
  X(mdMod4Amount, 8, "Mod4Amount", "slot 4 amount + e, held in 0..1")            \
  X(mdOsc1NoteOffset, 9, "Osc1NoteOffset", "oscillator 1 offset + e semitones")  \
  X(mdOsc2NoteOffset, 10, "Osc2NoteOffset", "oscillator 2 offset + e semitones") \
  X(mdVolume, 11, "Volume", "volume × e, held in 0..1")                          \
  X(mdPan, 12, "Pan", "pan + e, held in 0..1")                                   \
  X(mdOsc2Volume, 13, "Osc2Volume", "oscillator 2 volume × e, held in 0..1")     \
  X(mdOsc1PulseWidth, 14, "Osc1PulseWidth", "pulse width + e, held in −1..1")
VANU_ENUMERATION(TModulationTarget, ModulationTargetValues, VANU_MODULATION_TARGETS);

constexpr int32_t ModulationDestinationCount = static_cast<int32_t>(std::size(ModulationTargetValues));

// Indexed by TModulation::Destination; higher numbers name no destination.
extern const TModulationDestination ModulationDestinations[ModulationDestinationCount];

}  // namespace vanu
