// Triangle meshes: content built at run time by the producers in the mesh's
// Producers list (models/mesh_producers.h) and rebuilt lazily, at the next
// draw after the mesh or that list is marked changed. Meshes of 1024
// triangles or more are uploaded once into static buffer objects when the
// driver has them; smaller ones are drawn from client memory.
#pragma once

#include <cstdint>
#include <memory>

#include "core/content.h"
#include "math/vector.h"
#include "platform/gl.h"

namespace vanu {

// Producers build meshes of at most this many vertices. Counts come from
// projects and from game code, so a producer asked for more makes an empty
// mesh instead (and says so once on stderr): this bounds every allocation
// and keeps each size far from 32-bit overflow (a cube's indices at the
// limit take 6 * 4 bytes per vertex, about 100 MB).
inline constexpr int64_t MeshVertexLimit = int64_t{1} << 22;

// A mesh of fewer triangles than this is drawn from client memory.
inline constexpr int32_t MeshBufferTriangles = 1024;

class TMesh : public TContent {
 public:
  int32_t Tag = 0;  // run-time property for game code; the player ignores it

  // ---- Run-time data, owned -----------------------------------------------
  GLuint VertexBuffer = 0;           // 0: no buffer objects
  GLuint IndexBuffer = 0;            // generated together with VertexBuffer
  int32_t NormalsOffset = 0;         // byte offsets inside VertexBuffer
  int32_t ColorsOffset = 0;
  int32_t TextureCoordsOffset = 0;
  // The arrays stay where they were made until the mesh gets new counts:
  // drawing from client memory hands their addresses to OpenGL.
  std::unique_ptr<TVector3F[]> Vertices;     // VertexCount positions; null until produced
  int32_t VertexCount = 0;
  std::unique_ptr<uint32_t[]> Indices;       // IndexCount vertex numbers, 3 per triangle
  int32_t IndexCount = 0;
  std::unique_ptr<TVector3F[]> Normals;      // VertexCount unit normals
  std::unique_ptr<TVector2F[]> TextureCoords;// VertexCount (u, v), or null
  std::unique_ptr<uint32_t[]> Colors;        // VertexCount RGBA bytes in memory order, or null
  uint8_t IsSmall = 0;               // fewer than MeshBufferTriangles triangles
  int64_t ContentBytes = 0;          // the arrays' bytes, counted against the content budget

  ~TMesh() override;
  void DeclareProperties(TJPropertyList& list) override;
  void TakeOver(TContent* produced) override;
};

// A new empty mesh with no owner (a producer's result).
TMesh* CreateMesh();

// Gives the mesh arrays for the counts (normals zeroed, the rest undefined),
// counted against the content budget as 72 bytes a vertex and 8 an index:
// every array it may hold, twice, for the copy the driver keeps of a large
// mesh.
// A mesh that already has exactly vertexCount vertices keeps every array,
// its contents and IndexCount. Counts are within MeshVertexLimit (the
// producers check them).
void AllocateMesh(TMesh* mesh, int32_t vertexCount, int32_t triangleCount, bool withTexCoords,
                  bool withColors);

// Releases the arrays and, when the driver has buffer objects, the buffers.
void FreeMesh(TMesh* mesh);

// Normals from the triangles: each vertex gets the normalised sum of the
// unnormalised face normals (p1 - p0) x (p2 - p1) of its triangles, so
// larger triangles weigh more; a zero sum stays (0, 0, 0).
void ComputeNormals(TMesh* mesh);

// Multiplies positions by s and normals by s, renormalising them; nothing
// when s is exactly (1, 1, 1).
void ScaleMesh(TMesh* mesh, const TVector3F& s);

// Before every draw: produces the mesh again when it is empty or marked
// changed; on the buffer path uploads it once and then binds the buffers
// and points the client arrays at them.
void PrepareMesh(TMesh* mesh);

// The two halves of PrepareMesh, for a drawing routine that asks each
// question once per draw. A mesh that needs no producing has data.
inline bool MeshNeedsProducing(const TMesh* mesh) {
  return !mesh->Vertices || mesh->Producers->Changed || mesh->Changed;
}
// For a mesh with data on the buffer path: uploads it unless its buffers
// exist, binds them and points the client arrays at them.
void BindMeshBuffers(TMesh* mesh);

// True when the mesh is drawn from its buffer objects.
inline bool UsesMeshBuffers(const TMesh* mesh) { return gl.VertexBuffersSupported && !mesh->IsSmall; }

}  // namespace vanu
