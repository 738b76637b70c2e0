// Start-up registration of the steering component classes.
#pragma once

namespace vanu {

// Registers TSteeringController (94) and TSteeringBehaviour (95).
void InitSteering();

}  // namespace vanu
