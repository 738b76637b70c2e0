#include "audio/sound_init.h"

#include "audio/sound_components.h"
#include "core/registry.h"

namespace vanu {

void InitSoundComponents() {
  RegisterComponentClass<TSound>(89, "Sound");
  RegisterComponentClass<TPlaySound>(90, "PlaySound");
  RegisterComponentClass<TAudioMixer>(91, "AudioMixer");
}

}  // namespace vanu
