// The producers of meshes, run by a mesh's refresh against its content
// stack: TMeshBox and TMeshSphere push a new mesh, TMeshExpression
// (models/mesh_expression.h) changes the mesh on top. The topmost mesh left
// becomes the content.
#pragma once

#include <cstdint>

#include "core/content.h"
#include "models/mesh.h"

namespace vanu {

class TMeshProducer : public TContentProducer {
 public:
  TVector3F Scale{};  // applied to the finished geometry

  // Run-time: the producer has said on stderr that its counts make no mesh.
  bool ReportedEmpty = false;

  void DeclareProperties(TJPropertyList& list) override;

 protected:
  // True when a mesh of `vertices` vertices (negative: a count out of range)
  // may be built. Otherwise pushes an empty mesh and, the first time, prints
  // one line naming the producer and `counts` ("AxisPoints 2, Slices 10").
  bool MeshFits(int64_t vertices, const char* counts, TJArrayList<TJComponent>* stack);
};

// A plane (PlaneOnly) or a cube, each face a grid of (SegmentsX + 1) x
// (SegmentsY + 1) cells: the plane 2 x 2 at z = 0 facing +z, the cube from
// (-1, -1, -1) to (1, 1, 1) with separate vertices per face.
class TMeshBox : public TMeshProducer {
 public:
  int32_t SegmentsX = 0;
  int32_t SegmentsY = 0;
  uint8_t PlaneOnly = 0;

  void DeclareProperties(TJPropertyList& list) override;
  void ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) override;
};

// A unit sphere about the z axis: AxisPoints - 2 rings of Slices vertices
// (plus a seam vertex each) at equal heights, and the two poles. No texture
// coordinates; normals point outwards.
class TMeshSphere : public TMeshProducer {
 public:
  int32_t AxisPoints = 0;  // points along the axis, poles included; at least 3
  int32_t Slices = 0;      // vertices around a ring; at least 1

  void DeclareProperties(TJPropertyList& list) override;
  void ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) override;
};

// A square of (a + 1) x (b + 1) cells from -0.5 to 0.5 at z = 0, facing +z,
// with texture coordinates 0..1 across it. a, b >= 0 and small enough for
// MeshVertexLimit.
void MakeGridPlane(TMesh* mesh, int32_t a, int32_t b);

}  // namespace vanu
