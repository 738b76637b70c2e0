// The drawing routines every render command shares: a mesh, the unit quad,
// and the transform convention (translate, rotate in turns, scale).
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

// A square one unit wide centred on the origin at z = 0, facing +z, with
// texture coordinates 0..1 (replaced when the material generates them).
void DrawUnitQuad();

}  // namespace vanu
