// Registration of every subsystem's component classes, in start-up order.
// The player loads the OpenGL library before this; nothing registered here
// touches it, and the tools register the same classes without loading it.
#pragma once

#include "app/app_init.h"
#include "audio/sound_init.h"
#include "bitmaps/bitmaps_init.h"
#include "commands/commands_init.h"
#include "core/core_init.h"
#include "expr/expr_init.h"
#include "models/collision_init.h"
#include "models/meshes_init.h"
#include "models/models_init.h"
#include "motion/animators_init.h"
#include "motion/steering_init.h"
#include "render/render_init.h"

namespace vanu {

inline void InitSubsystems() {
  InitBitmap();
  InitExpressions();
  InitMeshes();
  InitModels();
  InitCollision();
  InitCommands();
  // The audio engine needs no call: the synthesiser is in its start-up state
  // (channels, echo rings, free voices) from program start.
  InitSoundComponents();
  InitRender();
  InitApplication();
  InitCore();
  InitBitmapProducers();
  InitAnimators();
  InitSteering();
}

}  // namespace vanu
