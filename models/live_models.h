// The live models of a running game: created before the game starts, ended
// before its component tree is destroyed. They live in ModelContext, so every
// command, animator and steering behaviour finds them without reaching up to
// the frame driver.
#pragma once

#include "models/collision.h"
#include "models/models.h"

namespace vanu {

// Creates ModelContext's live models, the collision checks on them and the
// render list. Call once, before anything spawns.
void BeginLiveModels();

// Removes every live model (no OnRemove list runs), and destroys the
// collision checks and the render list; ModelContext's pointers become null.
// Later calls do nothing.
void EndLiveModels();

}  // namespace vanu
