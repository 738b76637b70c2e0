// The game run without a window or sound device, on the virtual clock,
// drawing through whatever GL table is installed: with NullGLTable() that
// is the engine's own work on each frame and nothing else. Benchmarks use
// it to measure that work, and the run fuzzer to play arbitrary projects.
#pragma once

#include <cstdint>
#include <string>

#include "app/application.h"

namespace vanu {

// Starts app as StartGame does, but opens nothing: the viewport is
// width x height, sound is off, the clock is the virtual one (from 0). The
// GL table must be installed first.
void StartDetached(TJApplication& app, int32_t width, int32_t height);

// Loads the project block at `path` as the player does (LoadApplication:
// anything wrong ends in FatalError), then StartDetached.
TJApplication* StartDetachedFile(const std::string& path, int32_t width, int32_t height);

// Advances the virtual clock by `seconds`, then updates and draws one frame
// as FrameStep does (without pacing, mouse or buffer swap); a watchdog, when
// one runs, counts its frame limit from here. Returns false once the game
// has asked to end.
bool StepDetached(TJApplication& app, double seconds);

// Ends the game and destroys it, then puts back what StartDetached changed
// (the real clock, no screen size). Also sound for a game that a trapped
// FatalError (core/fatal.h) stopped part-way through a frame: the unwinding
// runs every destructor on the way, and what a stopped frame leaves behind in
// process-wide state (the value stack, the model event nesting and the model
// whose lists ran) is reset here, so the next game starts as the first did.
void EndDetached(TJApplication* app);

}  // namespace vanu
