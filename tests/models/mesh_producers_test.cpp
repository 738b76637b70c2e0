/*
 * Tests what the box, sphere and expression producers put into the fixture's mesh when
 * ProduceContent runs them in list order. Expected counts, bounds and ring heights are derived
 * from the producers' parameters, and BoundsOf and RingHeights reduce the mesh for comparison.
 * Counts out of range leave an empty mesh and one line on stderr per producer. An expression
 * producer rewrites each vertex built before it through its V, N, C and TexCoord properties.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "expr/code_builder.h"
#include "tests/models/mesh_fixture.h"

namespace vanu::test {
namespace {

struct TBounds {
  TVector3F Min, Max;
};

TBounds BoundsOf(const TMesh* mesh) {
  // Starting at ±1e9 lets the first vertex set both ends; an empty mesh returns the starting
  // values.
  TBounds b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
  for (int32_t i = 0; i < mesh->VertexCount; ++i) {
    const TVector3F& v = mesh->Vertices[i];
    b.Min = {std::fmin(b.Min.x, v.x), std::fmin(b.Min.y, v.y), std::fmin(b.Min.z, v.z)};
    b.Max = {std::fmax(b.Max.x, v.x), std::fmax(b.Max.y, v.y), std::fmax(b.Max.z, v.z)};
  }
  return b;
}

// The z of every vertex but the poles, rounded to 1e-5.
std::set<float> RingHeights(const TMesh* mesh) {
  std::set<float> heights;
  // The last two vertices are skipped because the sphere keeps its poles there.
  for (int32_t i = 0; i < mesh->VertexCount - 2; ++i)
    heights.insert(std::round(mesh->Vertices[i].z * 1e5f) / 1e5f);
  return heights;
}

TEST_F(MeshTest, ProducersMakeTheCountsAndExtentsOfTheirShapes) {
  struct Case {
    const char* Name;
    TClassId Producer;
    int32_t A, B;  // SegmentsX/Y, or AxisPoints/Slices
    bool PlaneOnly;
    int32_t Vertices, Triangles;
    TBounds Bounds;
  };
  // A box with SegmentsX a and SegmentsY b has (a + 2) × (b + 2) vertices per face. For plane 3,1
  // that is 5 × 3 = 15, with 4 × 2 cells of 2 triangles making 16; a cube has six such faces. A
  // sphere with AxisPoints p and Slices s has p - 2 rings of s + 1 vertices plus two poles, and 2
  // × (p - 2) × s triangles: 8 × 11 + 2 = 90 and 160 for 10,10. For 3,4 the single ring at z 0
  // reaches ±1.
  const Case cases[] = {
      {"plane 0,0", TClassId::MeshBox, 0, 0, true, 4, 2, {{-1, -1, 0}, {1, 1, 0}}},
      {"plane 3,1", TClassId::MeshBox, 3, 1, true, 15, 16, {{-1, -1, 0}, {1, 1, 0}}},
      {"cube 0,0", TClassId::MeshBox, 0, 0, false, 24, 12, {{-1, -1, -1}, {1, 1, 1}}},
      {"cube 1,2", TClassId::MeshBox, 1, 2, false, 72, 72, {{-1, -1, -1}, {1, 1, 1}}},
      // The widest rings are at z = +-1/9, radius sqrt(80) / 9; y peaks at 72 degrees.
      {"sphere 10,10", TClassId::MeshSphere, 10, 10, false, 90, 160,
       {{-0.993808f, -0.945168f, -1}, {0.993808f, 0.945168f, 1}}},
      {"sphere 3,4", TClassId::MeshSphere, 3, 4, false, 7, 8, {{-1, -1, -1}, {1, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ClearProducers();
    if (c.Producer == TClassId::MeshBox)
      AddBox(c.A, c.B, c.PlaneOnly);
    else
      AddSphere(c.A, c.B);
    ProduceContent(Mesh);
    EXPECT_EQ(Mesh->VertexCount, c.Vertices);
    EXPECT_EQ(TriangleCount(), c.Triangles);
    const TBounds b = BoundsOf(Mesh);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR((&b.Min.x)[axis], (&c.Bounds.Min.x)[axis], 2e-6);
      EXPECT_NEAR((&b.Max.x)[axis], (&c.Bounds.Max.x)[axis], 2e-6);
    }
    // Every index must name an existing vertex.
    for (int32_t i = 0; i < Mesh->IndexCount; ++i) ASSERT_LT(Mesh->Indices[i], uint32_t(Mesh->VertexCount));
  }
}

TEST_F(MeshTest, PlaneFacesPlusZWithTextureCoordinatesAcrossIt) {
  AddBox(0, 0, true);
  ProduceContent(Mesh);
  const TVector3F corners[] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
  const TVector2F uv[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Mesh->Vertices[i].x, corners[i].x);
    EXPECT_EQ(Mesh->Vertices[i].y, corners[i].y);
    EXPECT_EQ(Mesh->Vertices[i].z, 0.0f);
    EXPECT_EQ(Mesh->TextureCoords[i].x, uv[i].x);
    EXPECT_EQ(Mesh->TextureCoords[i].y, uv[i].y);
    EXPECT_EQ(Mesh->Normals[i].z, 1.0f);
  }
  // The two triangles over the corners share the edge from vertex 1 to vertex 2.
  EXPECT_THAT(std::vector<uint32_t>(Mesh->Indices.get(), Mesh->Indices.get() + 6), testing::ElementsAre(0, 1, 2, 1, 3, 2));
}

TEST_F(MeshTest, CubeNormalsPointOutOfEachFace) {
  AddBox(1, 1, false);
  ProduceContent(Mesh);
  for (int32_t i = 0; i < Mesh->VertexCount; ++i) {
    // On a cube face the normal is the axis the position is largest along.
    const TVector3F& v = Mesh->Vertices[i];
    const TVector3F& n = Mesh->Normals[i];
    EXPECT_NEAR(VecDot3(v, n), 1.0f, 1e-5) << "vertex " << i;
  }
}

TEST_F(MeshTest, SphereRingsDivideTheAxisEvenly) {
  AddSphere(10, 10);
  ProduceContent(Mesh);
  std::set<float> expected;
  // Eight rings sit at odd k / 9 from -7/9 to 7/9; the poles take ±1, and the axis between them is
  // divided evenly.
  for (int k = -7; k <= 7; k += 2) expected.insert(std::round(k / 9.0f * 1e5f) / 1e5f);
  EXPECT_EQ(RingHeights(Mesh), expected);
  EXPECT_EQ(Mesh->Vertices[88].z, -1.0f);  // bottom pole, then top
  EXPECT_EQ(Mesh->Vertices[89].z, 1.0f);
  EXPECT_EQ(Mesh->TextureCoords, nullptr);

  ClearProducers();
  AddSphere(3, 10);
  ProduceContent(Mesh);
  // AxisPoints 3 leaves a single ring, at z 0.
  EXPECT_EQ(RingHeights(Mesh), std::set<float>{0.0f});
  EXPECT_EQ(TriangleCount(), 20);  // the two caps only
}

TEST_F(MeshTest, ProducerScaleAppliesToTheFinishedGeometry) {
  AddSphere(4, 6)->Scale = {2, 3, 4};
  ProduceContent(Mesh);
  const TBounds b = BoundsOf(Mesh);
  // AxisPoints 4 gives rings at z ±1/3 with radius √(8/9). With 6 slices y peaks at 60° from x, so
  // the scaled extent is 3 × √(8/9) × sin(π/3), and the top pole gives z exactly 4.
  EXPECT_NEAR(b.Max.y, 3 * std::sqrt(8.0 / 9) * std::sin(M_PI / 3), 1e-5);
  EXPECT_EQ(b.Max.z, 4.0f);
}

// Counts out of range from a project or from code make an empty mesh, drawn
// as nothing, and one line on stderr per producer however often it runs.
TEST_F(MeshTest, CountsOutOfRangeMakeAnEmptyMeshAndSaySoOnce) {
  struct Case {
    TClassId Producer;
    int32_t A, B;
    bool PlaneOnly;
    const char* Message;
  };
  const int32_t big = std::numeric_limits<int32_t>::max();
  // Rejected counts include huge and negative values, AxisPoints below 3 and Slices of 0; a box of
  // 2047 by 2047 is rejected too.
  const Case cases[] = {
      {TClassId::MeshBox, 1 << 30, 0, true, "MeshBox with SegmentsX 1073741824, SegmentsY 0"},
      {TClassId::MeshBox, 1 << 30, 1 << 30, false, "MeshBox with SegmentsX 1073741824, SegmentsY 1073741824"},
      {TClassId::MeshBox, 2047, 2047, false, "MeshBox with SegmentsX 2047, SegmentsY 2047"},
      {TClassId::MeshBox, -1, 0, false, "MeshBox with SegmentsX -1, SegmentsY 0"},
      {TClassId::MeshBox, big, big, false, "MeshBox with SegmentsX 2147483647, SegmentsY 2147483647"},
      {TClassId::MeshBox, big, big, true, "MeshBox with SegmentsX 2147483647, SegmentsY 2147483647"},
      {TClassId::MeshSphere, big, 10, false, "MeshSphere with AxisPoints 2147483647, Slices 10"},
      {TClassId::MeshSphere, 10, big, false, "MeshSphere with AxisPoints 10, Slices 2147483647"},
      {TClassId::MeshSphere, 10, 0, false, "MeshSphere with AxisPoints 10, Slices 0"},
      {TClassId::MeshSphere, 2, 10, false, "MeshSphere with AxisPoints 2, Slices 10"},
      {TClassId::MeshSphere, -big - 1, -5, false, "MeshSphere with AxisPoints -2147483648, Slices -5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message);
    ClearProducers();
    // A valid cube is built first, so the expectations below show that bad counts empty a mesh
    // that already holds geometry.
    AddBox(0, 0, false);
    ProduceContent(Mesh);
    ASSERT_EQ(Mesh->VertexCount, 24);
    ClearProducers();
    if (c.Producer == TClassId::MeshBox)
      AddBox(c.A, c.B, c.PlaneOnly);
    else
      AddSphere(c.A, c.B);
    testing::internal::CaptureStderr();
    // Three runs of the same bad producer must still print only one line.
    for (int run = 0; run < 3; ++run) ProduceContent(Mesh);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Mesh->Vertices, nullptr);
    EXPECT_EQ(Mesh->VertexCount, 0);
    EXPECT_EQ(Mesh->IndexCount, 0);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_THAT(err, testing::HasSubstr(c.Message));
  }
}

TEST_F(MeshTest, NaNScaleGivesNaNPositionsWithoutHarm) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  AddBox(0, 0, false)->Scale = {nan, 1, 1};
  ProduceContent(Mesh);
  ASSERT_EQ(Mesh->VertexCount, 24);
  // The vertex count stays 24; the NaN only spreads into positions.
  EXPECT_TRUE(std::isnan(Mesh->Vertices[0].x));
}

// Adds 1 to V.z, writes N = (1, 0, 0), C = (V.x, 0, 0, 1) and TexCoord.x = 0.25.
TMeshExpression* AddLift(TMesh* mesh) {
  auto* e = MakeAs<TMeshExpression>(static_cast<int>(TClassId::MeshExpression), mesh->Producers);
  TCodeBuilder c(e->Expression);
  c.Ptr(RefTo(e, "V", 2)).Value(RefTo(e, "V", 2)).Float(1).OpF(0).Assign4();
  c.Ptr(RefTo(e, "N", 0)).Float(1).Assign4().Ptr(RefTo(e, "N", 2)).Float(0).Assign4();
  c.Ptr(RefTo(e, "C", 0)).Value(RefTo(e, "V", 0)).Assign4().Ptr(RefTo(e, "C", 3)).Float(1).Assign4();
  c.Ptr(RefTo(e, "TexCoord", 0)).Float(0.25f).Assign4().Return();
  return e;
}

TEST_F(MeshTest, ExpressionRunsOncePerVertexThroughItsProperties) {
  AddBox(0, 0, true);
  TMeshExpression* lift = AddLift(Mesh);
  // The normals keep what the code writes, and colours and texture coordinates come from C and
  // TexCoord.
  lift->RecomputeNormals = 0;
  lift->UseVertexColors = 255;
  lift->UseTexCoords = 255;
  ProduceContent(Mesh);
  ASSERT_EQ(Mesh->VertexCount, 4);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Mesh->Vertices[i].z, 1.0f);
    EXPECT_EQ(Mesh->Normals[i].x, 1.0f);  // as the code left them
    EXPECT_EQ(Mesh->Normals[i].z, 0.0f);
    EXPECT_EQ(Mesh->TextureCoords[i].x, 0.25f);
    // Red is V.x clamped to 0..1: the right-hand corners are red.
    EXPECT_EQ(Mesh->Colors[i], Mesh->Vertices[i].x > 0 ? 0xFF0000FFu : 0xFF000000u);
  }
  EXPECT_EQ(lift->V.x, 1.0f);  // the last vertex's values stay
  EXPECT_EQ(lift->V.y, 1.0f);

  lift->RecomputeNormals = 255;
  lift->Scale = {1, 1, 3};
  ProduceContent(Mesh);
  EXPECT_EQ(Mesh->Vertices[0].z, 3.0f);   // lifted before scaling
  EXPECT_EQ(Mesh->Normals[0].z, 1.0f);    // the flat plane's, recomputed
}

TEST_F(MeshTest, ExpressionWithNothingBelowLeavesThePreviousMesh) {
  AddBox(0, 0, false);
  ProduceContent(Mesh);
  ClearProducers();
  AddLift(Mesh);
  // With no geometry produced before it in this run, the expression changes nothing, so the cube
  // from the earlier run keeps its 24 vertices unlifted.
  ProduceContent(Mesh);
  EXPECT_EQ(Mesh->VertexCount, 24);
  EXPECT_EQ(Mesh->Vertices[0].z, 1.0f);  // untouched: the cube's front face at z = 1
}

}  // namespace
}  // namespace vanu::test
