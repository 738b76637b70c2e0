// The destinations a voice's modulation slots can write, declared once as
// data: which field a destination number selects, how the source value is
// combined with the field's value at note start, and the range it is held in.
#pragma once

#include <cstdint>

#include "audio/voice.h"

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

constexpr int32_t ModulationDestinationCount = 15;

// Indexed by TModulation::Destination; higher numbers name no destination.
extern const TModulationDestination ModulationDestinations[ModulationDestinationCount];

}  // namespace vanu
