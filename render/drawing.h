// The drawing routines the render commands share: a mesh, and the
// transform convention (translate, rotate in turns, scale). The unit quad
// is bitmaps/unit_quad.h.
#pragma once

#include "math/vector.h"
#include "models/mesh.h"
#include "platform/gl.h"

namespace vanu {

// Multiplies the current matrix by the rotations about x, then y, then z
// (turns; exact zeros skipped): Rx Ry Rz, so a vertex turns about z first.
// Inline, like ApplyTransform: both run once per drawn model.
inline void ApplyRotation(const TVector3F& turns) {
  if (turns.x != 0) gl.Rotatef(turns.x * 360.0f, 1, 0, 0);
  if (turns.y != 0) gl.Rotatef(turns.y * 360.0f, 0, 1, 0);
  if (turns.z != 0) gl.Rotatef(turns.z * 360.0f, 0, 0, 1);
}

// Translation, ApplyRotation, then the scale unless it is exactly
// (1, 1, 1): the transform of models and render transforms.
inline void ApplyTransform(const TVector3F& translate, const TVector3F& turns, const TVector3F& scale) {
  gl.Translatef(translate.x, translate.y, translate.z);
  ApplyRotation(turns);
  if (!VecIsOne3(scale)) gl.Scalef(scale.x, scale.y, scale.z);
}

// Prepares the mesh (rebuilt when changed, uploaded once on the buffer
// path) and draws its triangles; every client array is disabled again
// afterwards. An empty mesh draws nothing.
void DrawMesh(TMesh* mesh);

// DrawMesh in three parts, so that several draws of one mesh share the
// preparing and the client arrays: Begin prepares the mesh and points the
// arrays at it (false, with nothing enabled, when the mesh is empty); each
// DrawMeshElements draws its triangles; End disables the arrays again.
bool BeginMeshDraws(TMesh* mesh);
void DrawMeshElements(const TMesh* mesh);
void EndMeshDraws(const TMesh* mesh);

}  // namespace vanu
