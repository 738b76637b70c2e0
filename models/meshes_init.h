// Start-up registration of the mesh classes.
#pragma once

namespace vanu {

// Registers TMesh (13), TMeshBox (19), TMeshSphere (20) and
// TMeshExpression (22).
void InitMeshes();

}  // namespace vanu
