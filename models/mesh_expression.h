// The mesh modifier that runs game code once per vertex: the code reads and
// writes the vertex through V, N, C and TexCoord.
#pragma once

#include "models/mesh_producers.h"

namespace vanu {

class TMeshExpression : public TMeshProducer {
 public:
  TJComponentList* Expression = nullptr;  // run once per vertex
  uint8_t RecomputeNormals = 0;           // normals from the triangles afterwards
  uint8_t UseVertexColors = 0;            // the mesh gets colours from C
  uint8_t UseTexCoords = 0;               // texture coordinates pass through TexCoord
  // The current vertex, for the code (run-time values; after a refresh they
  // hold the last vertex).
  TVector3F V{};
  TVector3F N{};
  TColorF C{};         // not reset between vertices: unwritten, it repeats
  TVector3F TexCoord{};// u in x, v in y; z unused

  void DeclareProperties(TJPropertyList& list) override;
  // Pops the top mesh (nothing when the stack is empty), runs the code over
  // its vertices in order, scales it, recomputes normals when asked and
  // pushes it back.
  void ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) override;
};

}  // namespace vanu
