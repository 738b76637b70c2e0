#include "app/clock.h"

namespace vanu {

// The longest step the game is allowed to take, the float 0.1 (3DCCCCCD).
constexpr float MaxDeltaTime = 0.1f;

void ClockStep(TClock& clock, float now) {
  clock.Time = now;
  clock.DeltaTime = clock.Time - clock.LastTime;
  clock.WasClamped = clock.DeltaTime > MaxDeltaTime;
  if (clock.WasClamped) clock.DeltaTime = MaxDeltaTime;
  if (!(clock.DeltaTime >= 0)) clock.DeltaTime = 0;  // also catches NaN
  clock.LastTime = clock.Time;
}

}  // namespace vanu
