/*
 * Tests the mesh data helpers and how meshes are handed to OpenGL. ComputeNormals, ScaleMesh and
 * AllocateMesh are applied to the fixture's Mesh directly. MeshDrawTest records the calls
 * PrepareMesh makes through TGLRecorder and compares them with sequences built by Upload and Bind.
 * Buffer objects are used only from 1024 triangles up and only when gl.VertexBuffersSupported is
 * set. They are filled once and only bound on later calls, and a refresh that changes the mesh
 * deletes them and uploads again.
 */
#include <gmock/gmock.h>

#include "commands/refresh_content.h"
#include "support/gl_recorder.h"
#include "tests/models/mesh_fixture.h"

namespace vanu::test {
namespace {

using testing::ElementsAre;

TEST_F(MeshTest, ComputeNormalsOfOneTriangle) {
  AllocateMesh(Mesh, 3, 1, false, false);
  Mesh->Vertices[0] = {0, 0, 0};
  Mesh->Vertices[1] = {1, 0, 0};
  Mesh->Vertices[2] = {0, 1, 0};
  const uint32_t indices[] = {0, 1, 2};
  std::copy(indices, indices + 3, Mesh->Indices.get());
  Mesh->Normals[0] = {5, 5, 5};  // overwritten, not added to
  // The triangle lies in the xy plane, and each of its three vertices gets (0, 0, 1).
  ComputeNormals(Mesh);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Mesh->Normals[i].x, 0.0f);
    EXPECT_EQ(Mesh->Normals[i].y, 0.0f);
    EXPECT_EQ(Mesh->Normals[i].z, 1.0f);
  }

  ScaleMesh(Mesh, {2, 1, 1});
  EXPECT_EQ(Mesh->Vertices[1].x, 2.0f);
  EXPECT_EQ(Mesh->Normals[0].z, 1.0f);  // (0, 0, 1) has no x to tilt
  Mesh->Normals[0] = {1, 0, 1};
  // Scaling (1, 0, 1) by 2 in x gives (2, 0, 1), which normalizes to 2/√5 in x and 1/√5 in z.
  ScaleMesh(Mesh, {2, 1, 1});
  EXPECT_NEAR(Mesh->Normals[0].x, 2 / std::sqrt(5.0), 1e-6);
  EXPECT_NEAR(Mesh->Normals[0].z, 1 / std::sqrt(5.0), 1e-6);
}

TEST_F(MeshTest, AllocateWithTheSameVertexCountKeepsEverything) {
  AllocateMesh(Mesh, 3, 1, false, false);
  Mesh->Vertices[2] = {7, 8, 9};
  const TVector3F* vertices = Mesh->Vertices.get();
  // The vertex count matches, so nothing is reallocated. The new triangle count and the requested
  // texture coordinates are ignored, and IndexCount stays 3.
  AllocateMesh(Mesh, 3, 2000, true, true);
  EXPECT_EQ(Mesh->Vertices.get(), vertices);
  EXPECT_EQ(Mesh->Vertices[2].z, 9.0f);
  EXPECT_EQ(Mesh->IndexCount, 3);
  EXPECT_EQ(Mesh->IsSmall, 1);
  EXPECT_EQ(Mesh->TextureCoords, nullptr);
  // A new vertex count rebuilds the mesh: 2000 triangles give 6000 indices and texture coordinates
  // are allocated, while colours, not asked for, stay null.
  AllocateMesh(Mesh, 4, 2000, true, false);
  EXPECT_EQ(Mesh->IndexCount, 6000);
  EXPECT_EQ(Mesh->IsSmall, 0);
  EXPECT_NE(Mesh->TextureCoords, nullptr);
  EXPECT_EQ(Mesh->Colors, nullptr);
}

// A mesh of `triangles` triangles over 3 vertices, built by hand (no
// producers, so drawing does not rebuild it).
void FillTriangles(TMesh* mesh, int32_t triangles) {
  FreeMesh(mesh);
  AllocateMesh(mesh, 3, triangles, false, false);
  // Index i % 3 repeats 0, 1, 2, so every triangle is the same one over (0, 0, 0), (1, 1, 0) and
  // (2, 4, 0).
  for (int32_t i = 0; i < mesh->IndexCount; ++i) mesh->Indices[i] = i % 3;
  for (int32_t i = 0; i < 3; ++i) mesh->Vertices[i] = {float(i), float(i * i), 0};
}

class MeshDrawTest : public MeshTest {
 protected:
  // What PrepareMesh asks of OpenGL, with or without buffer objects.
  std::vector<TGLCall> Prepare(bool buffers) {
    TGLRecorder recorder;
    gl.VertexBuffersSupported = buffers;
    PrepareMesh(Mesh);
    return recorder.Calls;
  }
  // The calls of the buffer path for a mesh of n vertices without colours
  // and texture coordinates, uploading into buffers 1 and 2.
  std::vector<TGLCall> Upload(int32_t n, int32_t indices, GLuint first = 1) {
    // The array buffer holds 24n bytes, with positions at offset 0 and normals at 12n; the element
    // buffer takes 4 bytes per index, straight from Mesh->Indices.
    return {GLCall("glGenBuffersARB", {2}),
            GLCall("glBindBufferARB", {GL_ARRAY_BUFFER, double(first)}),
            GLCall("glBufferDataARB", {GL_ARRAY_BUFFER, 24.0 * n, 0, GL_STATIC_DRAW}),
            GLCall("glBufferSubDataARB", {GL_ARRAY_BUFFER, 0, 12.0 * n, AddressOf(Mesh->Vertices.get())}),
            GLCall("glBufferSubDataARB", {GL_ARRAY_BUFFER, 12.0 * n, 12.0 * n, AddressOf(Mesh->Normals.get())}),
            GLCall("glBindBufferARB", {GL_ELEMENT_ARRAY_BUFFER, double(first + 1)}),
            GLCall("glBufferDataARB", {GL_ELEMENT_ARRAY_BUFFER, 4.0 * indices, AddressOf(Mesh->Indices.get()), GL_STATIC_DRAW})};
  }
  std::vector<TGLCall> Bind(int32_t n, GLuint first = 1) {
    // The element buffer is bound first; the normal pointer then gets offset 12n and the vertex
    // pointer offset 0 in the array buffer.
    return {GLCall("glBindBufferARB", {GL_ELEMENT_ARRAY_BUFFER, double(first + 1)}),
            GLCall("glBindBufferARB", {GL_ARRAY_BUFFER, double(first)}),
            GLCall("glEnableClientState", {GL_NORMAL_ARRAY}),
            GLCall("glNormalPointer", {GL_FLOAT, 0, 12.0 * n}),
            GLCall("glEnableClientState", {GL_VERTEX_ARRAY}),
            GLCall("glVertexPointer", {3, GL_FLOAT, 0, 0})};
  }
  // Arguments are written as doubles here, so pointers are compared by their numeric address.
  static double AddressOf(const void* p) { return double(reinterpret_cast<uintptr_t>(p)); }
};

std::vector<TGLCall> Concat(std::vector<TGLCall> a, const std::vector<TGLCall>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(MeshDrawTest, BuffersFromTenTwentyFourTrianglesUpOnlyWhenSupported) {
  // 1023 triangles stay below the threshold, so even with support PrepareMesh makes no calls.
  FillTriangles(Mesh, 1023);
  EXPECT_EQ(Prepare(true), std::vector<TGLCall>{});
  FillTriangles(Mesh, 1024);
  // Without support 1024 triangles still give no calls; with support their 1024 × 3 = 3072 indices
  // go to the element buffer.
  EXPECT_EQ(Prepare(false), std::vector<TGLCall>{});
  // 24 bytes per vertex: positions then normals, nothing else.
  EXPECT_EQ(Prepare(true), Concat(Upload(3, 3072), Bind(3)));
  EXPECT_EQ(Prepare(true), Bind(3));  // uploaded once
}

TEST_F(MeshDrawTest, ColoursAndTextureCoordinatesFollowTheNormals) {
  FillTriangles(Mesh, 1024);
  Mesh->Colors = std::make_unique<uint32_t[]>(3);
  Mesh->TextureCoords = std::make_unique<TVector2F[]>(3);
  TGLRecorder recorder;
  PrepareMesh(Mesh);
  // 12 bytes of position, 12 of normal, 4 of colour and 8 of texture coordinates make 36 per
  // vertex. With 3 vertices, normals start at 36, colours at 72 and texture coordinates at 72 + 3
  // × 4 = 84.
  EXPECT_EQ(recorder.CallsTo("glBufferDataARB")[0].Args[1], 36.0 * 3);
  EXPECT_EQ(Mesh->NormalsOffset, 36);
  EXPECT_EQ(Mesh->ColorsOffset, 72);
  EXPECT_EQ(Mesh->TextureCoordsOffset, 84);
  EXPECT_EQ(recorder.CallsTo("glColorPointer")[0], GLCall("glColorPointer", {4, GL_UNSIGNED_BYTE, 0, 72}));
  EXPECT_EQ(recorder.CallsTo("glTexCoordPointer")[0], GLCall("glTexCoordPointer", {2, GL_FLOAT, 0, 84}));
}

TEST_F(MeshDrawTest, RefreshRebuildsDeletesTheOldBuffersAndUploadsAgain) {
  // The 530 vertices are 16 rings of 33 plus two poles.
  auto* sphere = AddSphere(18, 32);  // 2 x 16 rings x 32 slices = 1024 triangles over 530 vertices
  auto* refresh = MakeAs<TRefreshContent>(static_cast<int>(TClassId::RefreshContent), Content);
  refresh->Component = Mesh;
  Prepare(true);
  ASSERT_EQ(TriangleCount(), 1024);
  EXPECT_EQ(Prepare(true), Bind(530));

  sphere->Slices = 64;  // written by code: nothing is marked until the refresh
  EXPECT_EQ(Prepare(true), Bind(530));
  TGLRecorder recorder;
  // The new buffers take names 3 and 4, so they cannot be confused with the old buffers 1 and 2.
  recorder.NextName = 3;
  refresh->Execute();
  PrepareMesh(Mesh);
  EXPECT_EQ(TriangleCount(), 2048);
  const std::vector<TGLCall> deleted = {GLCall("glDeleteBuffersARB", {2}, {1, 2})};
  // With Slices 64 there are 16 × 65 + 2 = 1042 vertices and 2048 triangles, or 6144 indices. The
  // old buffers are deleted before the upload.
  EXPECT_EQ(recorder.Calls, Concat(Concat(deleted, Upload(1042, 6144, 3)), Bind(1042, 3)));
}

}  // namespace
}  // namespace vanu::test
