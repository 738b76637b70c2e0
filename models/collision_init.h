// Start-up registration of the collision subsystem's component classes.
#pragma once

namespace vanu {

// Registers TDefineCollision (88).
void InitCollision();

}  // namespace vanu
