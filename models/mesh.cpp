/*
 * Keeps a mesh's arrays and, for large meshes, copies of them in OpenGL buffer objects.
 * AllocateMesh sizes the arrays and charges the content budget; producers fill them, and
 * ComputeNormals and ScaleMesh change them in place. Before a draw, PrepareMesh produces a stale
 * mesh again, then BindMeshBuffers uploads it once on the buffer path and points the client arrays
 * at the buffers. FreeMesh gives back the budget and deletes the buffers, so the next bind uploads
 * again.
 */
#include "models/mesh.h"

#include "core/assert.h"
#include "core/class_ids.h"
#include "core/registry.h"
#include "platform/gl.h"
#include "platform/watchdog.h"

namespace vanu {

namespace {

// Creates both buffer objects and fills them: positions, normals, then
// colours and texture coordinates when present, in one static vertex buffer.
void UploadMesh(TMesh* mesh) {
  GLuint names[2] = {0, 0};
  gl.GenBuffersARB(2, names);
  mesh->VertexBuffer = names[0];
  mesh->IndexBuffer = names[1];
  // One buffer holds every array back to back: with 100 vertices, colours and texture coordinates
  // it takes 100 * 36 = 3600 bytes, with normals at 1200, colours at 2400 and texture coordinates
  // at 2800.
  const int64_t n = mesh->VertexCount;
  const int64_t total = n * (12 + 12 + (mesh->Colors ? 4 : 0) + (mesh->TextureCoords ? 8 : 0));
  gl.BindBufferARB(GL_ARRAY_BUFFER, mesh->VertexBuffer);
  gl.BufferDataARB(GL_ARRAY_BUFFER, total, nullptr, GL_STATIC_DRAW);
  gl.BufferSubDataARB(GL_ARRAY_BUFFER, 0, 12 * n, mesh->Vertices.get());
  mesh->NormalsOffset = static_cast<int32_t>(12 * n);
  gl.BufferSubDataARB(GL_ARRAY_BUFFER, mesh->NormalsOffset, 12 * n, mesh->Normals.get());
  mesh->ColorsOffset = static_cast<int32_t>(mesh->NormalsOffset + 12 * n);
  if (mesh->Colors) gl.BufferSubDataARB(GL_ARRAY_BUFFER, mesh->ColorsOffset, 4 * n, mesh->Colors.get());
  mesh->TextureCoordsOffset = static_cast<int32_t>(mesh->ColorsOffset + (mesh->Colors ? 4 * n : 0));
  if (mesh->TextureCoords)
    gl.BufferSubDataARB(GL_ARRAY_BUFFER, mesh->TextureCoordsOffset, 8 * n, mesh->TextureCoords.get());
  gl.BindBufferARB(GL_ELEMENT_ARRAY_BUFFER, mesh->IndexBuffer);
  // Indices are 32-bit, 4 bytes each, and this upload leaves the element buffer bound.
  gl.BufferDataARB(GL_ELEMENT_ARRAY_BUFFER, int64_t{4} * mesh->IndexCount, mesh->Indices.get(), GL_STATIC_DRAW);
}

// Offsets into the bound vertex buffer travel in the pointer arguments.
const void* BufferOffset(int32_t offset) {
  // While a buffer is bound, OpenGL reads the pointer argument of the array calls as a byte offset
  // into that buffer.
  return reinterpret_cast<const void*>(static_cast<intptr_t>(offset));
}

}  // namespace

void BindMeshBuffers(TMesh* mesh) {
  // A VertexBuffer of 0 means never uploaded or freed by FreeMesh, so the first bind after
  // producing uploads the mesh.
  if (mesh->VertexBuffer == 0) UploadMesh(mesh);
  gl.BindBufferARB(GL_ELEMENT_ARRAY_BUFFER, mesh->IndexBuffer);
  gl.BindBufferARB(GL_ARRAY_BUFFER, mesh->VertexBuffer);
  gl.EnableClientState(GL_NORMAL_ARRAY);
  gl.NormalPointer(GL_FLOAT, 0, BufferOffset(mesh->NormalsOffset));
  if (mesh->Colors) {
    gl.EnableClientState(GL_COLOR_ARRAY);
    gl.ColorPointer(4, GL_UNSIGNED_BYTE, 0, BufferOffset(mesh->ColorsOffset));
  }
  if (mesh->TextureCoords) {
    gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.TexCoordPointer(2, GL_FLOAT, 0, BufferOffset(mesh->TextureCoordsOffset));
  }
  gl.EnableClientState(GL_VERTEX_ARRAY);
  // Positions lie at the start of the buffer, since UploadMesh writes them at offset 0.
  gl.VertexPointer(3, GL_FLOAT, 0, BufferOffset(0));
}

TMesh::~TMesh() { FreeMesh(this); }

void TMesh::DeclareProperties(TJPropertyList& list) {
  TContent::DeclareProperties(list);
  AddProperty(list, "Tag", OffsetOf(&Tag), pkInteger).SetNotStored();
}

void TMesh::TakeOver(TContent* produced) {
  // A producer of other content (a bitmap's) in a mesh's list leaves an
  // object of another class on the stack: the mesh keeps its data.
  auto* from = dynamic_cast<TMesh*>(produced);
  if (!from) {
    DestroyComponent(produced);
    return;
  }
  // The old arrays, budget charge and buffers go first; VertexBuffer then reads 0, so the new data
  // is uploaded at the next bind.
  FreeMesh(this);
  Vertices = std::move(from->Vertices);
  VertexCount = from->VertexCount;
  Indices = std::move(from->Indices);
  IndexCount = from->IndexCount;
  Normals = std::move(from->Normals);
  TextureCoords = std::move(from->TextureCoords);
  Colors = std::move(from->Colors);
  IsSmall = from->IsSmall;
  // The budget charge moves with the arrays; the source's charge is zeroed before DestroyComponent
  // runs its FreeMesh.
  ContentBytes = from->ContentBytes;
  from->ContentBytes = 0;
  DestroyComponent(from);
}

void AllocateMesh(TMesh* mesh, int32_t vertexCount, int32_t triangleCount, bool withTexCoords,
                  bool withColors) {
  VANU_ASSERT(vertexCount >= 0 && vertexCount <= MeshVertexLimit);
  VANU_ASSERT(triangleCount >= 0 && triangleCount <= 2 * MeshVertexLimit);
  if (mesh->Vertices) {
    if (mesh->VertexCount == vertexCount) return;
    FreeMesh(mesh);
  }
  // 100 vertices and 50 triangles charge 2 * (3600 + 600) = 8400 bytes: each vertex counts 12 for
  // position, 12 for normal, 8 for texture coordinates and 4 for colour, and each triangle counts
  // three 4-byte indices.
  ChargeContent(mesh, 2 * (int64_t{36} * vertexCount + int64_t{12} * triangleCount), mesh->ContentBytes);
  mesh->VertexCount = vertexCount;
  mesh->IndexCount = 3 * triangleCount;
  mesh->Vertices = std::make_unique_for_overwrite<TVector3F[]>(vertexCount);
  mesh->Normals = std::make_unique<TVector3F[]>(vertexCount);
  mesh->Indices = std::make_unique_for_overwrite<uint32_t[]>(mesh->IndexCount);
  if (withTexCoords) mesh->TextureCoords = std::make_unique_for_overwrite<TVector2F[]>(vertexCount);
  if (withColors) mesh->Colors = std::make_unique_for_overwrite<uint32_t[]>(vertexCount);
  // This chooses the draw path, because UsesMeshBuffers sends small meshes to client memory.
  mesh->IsSmall = triangleCount < MeshBufferTriangles;
}

void FreeMesh(TMesh* mesh) {
  ReleaseContent(mesh->ContentBytes);
  mesh->VertexCount = 0;
  mesh->IndexCount = 0;
  mesh->Vertices.reset();
  mesh->Indices.reset();
  mesh->Normals.reset();
  mesh->TextureCoords.reset();
  mesh->Colors.reset();
  // Buffers exist only when the driver supports them and the mesh was uploaded.
  if (gl.VertexBuffersSupported && mesh->VertexBuffer != 0) {
    const GLuint names[2] = {mesh->VertexBuffer, mesh->IndexBuffer};
    gl.DeleteBuffersARB(2, names);
    mesh->VertexBuffer = 0;
  }
}

void ComputeNormals(TMesh* mesh) {
  TVector3F* normals = mesh->Normals.get();
  const TVector3F* p = mesh->Vertices.get();
  for (int32_t i = 0; i < mesh->VertexCount; ++i) normals[i] = {0, 0, 0};
  // The i + 2 bound skips a partial triangle at the end when IndexCount is not a multiple of 3.
  for (int32_t i = 0; i + 2 < mesh->IndexCount; i += 3) {
    const uint32_t i0 = mesh->Indices[i], i1 = mesh->Indices[i + 1], i2 = mesh->Indices[i + 2];
    const TVector3F a = VecSub3(p[i1], p[i0]);
    const TVector3F b = VecSub3(p[i2], p[i1]);
    // The cross product a x b has a length of twice the triangle's area, so larger triangles weigh
    // more in each vertex's sum.
    const TVector3F face = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    normals[i0] = VecAdd3(normals[i0], face);
    normals[i1] = VecAdd3(normals[i1], face);
    normals[i2] = VecAdd3(normals[i2], face);
  }
  for (int32_t i = 0; i < mesh->VertexCount; ++i) VecNormalize3(normals[i]);
}

void ScaleMesh(TMesh* mesh, const TVector3F& s) {
  if (VecIsOne3(s)) return;
  for (int32_t i = 0; i < mesh->VertexCount; ++i) VecMul3(mesh->Vertices[i], s);
  if (!mesh->Normals) return;
  for (int32_t i = 0; i < mesh->VertexCount; ++i) {
    VecMul3(mesh->Normals[i], s);
    VecNormalize3(mesh->Normals[i]);
  }
}

TMesh* CreateMesh() {
  return static_cast<TMesh*>(CreateComponent(*GetInfoById(static_cast<int>(TClassId::Mesh)), nullptr));
}

void PrepareMesh(TMesh* mesh) {
  const TRunningNote note(mesh);
  // Producing comes first, so an empty or changed mesh has its arrays before the buffer path reads
  // Vertices.
  if (MeshNeedsProducing(mesh)) ProduceContent(mesh);
  // A mesh that still has no vertices after producing is neither uploaded nor bound.
  if (mesh->Vertices && UsesMeshBuffers(mesh)) BindMeshBuffers(mesh);
  if (InterruptRequested()) AnswerInterrupt(mesh);
}

}  // namespace vanu
