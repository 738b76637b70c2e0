// Control-rate processing of one voice: envelopes, LFOs, the modulation
// slots and the integer rates the renderer uses. Runs at note start and at
// every control tick (0.02 s); this is the only floating-point work of the
// synthesiser.
#pragma once

#include "audio/voice.h"

namespace vanu {

// Advances one envelope by dt seconds; reads the voice's Length and ElapsedTime.
void UpdateEnvelope(TEnvelope& env, const TVoice& voice, float dt);

// Advances one LFO by dt seconds. A random LFO draws from the shared generator.
void UpdateLfo(TLfo& lfo, float dt);

// Stores in each active slot's Base the current value of its destination
// (0 for a number that names no destination). Called once at note start.
void StoreModulationBases(TVoice& voice);

// Advances the active envelopes and LFOs by dt, then runs the active
// modulation slots 0..3 in order, each writing its destination from Base and
// source × Amount. Sources 4 and 5 read globalLfos[0] and [1].
void ApplyModulations(TVoice& voice, float dt, const TLfo globalLfos[2]);

// Recomputes the derived fields from the parameters: volume and pan gains
// (0..64), oscillator frequencies and 32-bit phase steps, the square's
// switch point, the sample step (20.12) and the filter integers (× 256).
void ComputeVoiceRates(TVoice& voice);

}  // namespace vanu
