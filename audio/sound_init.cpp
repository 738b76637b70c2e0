/*
 * Registers the three sound component classes under their class ids.
 */
#include "audio/sound_init.h"

#include "audio/sound_components.h"
#include "core/registry.h"

namespace vanu {

void InitSoundComponents() {
  RegisterComponentClass<TSound>(TClassId::Sound);
  RegisterComponentClass<TPlaySound>(TClassId::PlaySound);
  RegisterComponentClass<TAudioMixer>(TClassId::AudioMixer);
}

}  // namespace vanu
