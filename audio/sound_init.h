// Start-up registration of the sound components.
#pragma once

namespace vanu {

// Registers TSound (89), TPlaySound (90) and TAudioMixer (91). Ids 92 and 93
// stay reserved: no class is registered for them.
void InitSoundComponents();

}  // namespace vanu
