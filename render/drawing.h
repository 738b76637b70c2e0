// The drawing routines the render commands share: a mesh, and the
// transform convention (translate, rotate in turns, scale). The unit quad
// is bitmaps/unit_quad.h.
#pragma once

#include "math/vector.h"
#include "models/mesh.h"

namespace vanu {

// Multiplies the current matrix by the rotations about x, then y, then z
// (turns; exact zeros skipped): Rx Ry Rz, so a vertex turns about z first.
void ApplyRotation(const TVector3F& turns);

// Translation, ApplyRotation, then the scale unless it is exactly
// (1, 1, 1): the transform of models and render transforms.
void ApplyTransform(const TVector3F& translate, const TVector3F& turns, const TVector3F& scale);

// Prepares the mesh (rebuilt when changed, uploaded once on the buffer
// path) and draws its triangles; every client array is disabled again
// afterwards. An empty mesh draws nothing.
void DrawMesh(TMesh* mesh);

}  // namespace vanu
