// The game clock: turns the platform time into the per-frame time step that
// all movement uses, with a ceiling of 0.1 s per step.
#pragma once

namespace vanu {

// A plain object owned by the application; all times in seconds.
struct TClock {
  float LastTime = 0;       // Time of the previous step; 0 at creation
  float Time = 0;           // platform time at the last step
  float DeltaTime = 0;      // step of the last advance, 0 to 0.1
  bool WasClamped = false;  // the last step was cut to 0.1
};

// Advances the clock to `now` (the platform's GetTime). A step longer than
// 0.1 s is cut to 0.1, so a slow frame slows the game down instead of making
// things jump; Time itself is never cut. A step that is negative or not a
// number counts as 0.
void ClockStep(TClock& clock, float now);

}  // namespace vanu
