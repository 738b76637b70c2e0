/*
 * Builds the box and sphere meshes and guards their sizes. Each ProduceOutput works out its vertex
 * count in 64 bits and passes it to MeshFits, which pushes an empty mesh instead when the count is
 * bad. A good count gets a new mesh pushed on the stack before its arrays are allocated; the mesh
 * is then filled and scaled by Scale. A cube builds one grid plane in a scratch mesh and copies it
 * six times through AppendFace.
 */
#include "models/mesh_producers.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "core/registry.h"
#include "math/matrix.h"
#include "math/transcendental.h"

namespace vanu {

namespace {

// Appends g transformed by m after the `vertices` vertices and `indices`
// indices already written to m's arrays.
void AppendFace(TMesh* mesh, const TMesh* g, const TMatrix4x4F& m, int32_t vertices, int32_t indices) {
  for (int32_t i = 0; i < g->VertexCount; ++i) {
    mesh->Vertices[vertices + i] = VecTransform3(g->Vertices[i], m);
    mesh->TextureCoords[vertices + i] = g->TextureCoords[i];
  }
  // Indices are offset by the vertices already written, so each copy points into its own block.
  // With a 0 x 0 grid (4 vertices), face 1's index 0 becomes 4.
  for (int32_t i = 0; i < g->IndexCount; ++i) mesh->Indices[indices + i] = g->Indices[i] + vertices;
}

// A mesh for one producer's own use, destroyed however the producer ends
// (a trapped FatalError unwinding past the content budget, too).
struct TScratchMesh {
  TMesh* Mesh = CreateMesh();
  ~TScratchMesh() { DestroyComponent(Mesh); }
};

// Six transformed copies of one grid plane, the cube's faces.
void MakeCube(TMesh* mesh, int32_t a, int32_t b) {
  const TScratchMesh scratch;
  TMesh* g = scratch.Mesh;
  MakeGridPlane(g, a, b);
  AllocateMesh(mesh, 6 * g->VertexCount, 6 * (g->IndexCount / 3), true, false);
  // Stretches the -0.5..0.5 plane to -1..1 and moves it to z = 1, where it forms one face of the
  // cube before it is turned.
  const TMatrix4x4F base = MatrixScaleTranslate({2, 2, 1}, {0, 0, 1});
  const float quarter = static_cast<float>(std::numbers::pi / 2);
  for (int32_t face = 0; face < 6; ++face) {
    // Faces 0 to 3 turn about Y by 0, 1, 2 and 3 quarter turns. Faces 4 and 5 turn about X by -1
    // and +1 quarter turn, from 2 * (face - 4) - 1.
    const TMatrix4x4F turn = face < 4 ? MatrixRotateY(static_cast<float>(face) * quarter)
                                      : MatrixRotateX(static_cast<float>(2 * (face - 4) - 1) * quarter);
    AppendFace(mesh, g, MatrixMultiply(base, turn), face * g->VertexCount, face * g->IndexCount);
  }
}

}  // namespace

void TMeshProducer::DeclareProperties(TJPropertyList& list) {
  TContentProducer::DeclareProperties(list);
  AddProperty(list, "Scale", OffsetOf(&Scale), pkVector3F).Default(TVector3F{1, 1, 1});
}

bool TMeshProducer::MeshFits(int64_t vertices, const char* counts, TJArrayList<TJComponent>* stack) {
  // Accepts 0 up to MeshVertexLimit inclusive. Callers pass -1 for counts out of range and
  // INT64_MAX for an overflowing product.
  if (vertices >= 0 && vertices <= MeshVertexLimit) return true;
  if (!ReportedEmpty) {
    std::fprintf(stderr, "vanu: %s with %s makes no mesh of 0 to %lld vertices; it produces an empty mesh\n",
                 Info->Name, counts, static_cast<long long>(MeshVertexLimit));
    ReportedEmpty = true;
  }
  stack->Add(CreateMesh());
  return false;
}

void MakeGridPlane(TMesh* mesh, int32_t a, int32_t b) {
  // A row of a + 1 cells has a + 2 vertices, so a = b = 0 gives 4 vertices and 2 triangles.
  const int32_t w = a + 2;
  AllocateMesh(mesh, w * (b + 2), 2 * (a + 1) * (b + 1), true, false);
  const float stepX = static_cast<float>(1.0 / (a + 1));
  const float stepY = static_cast<float>(1.0 / (b + 1));
  int32_t v = 0;
  float y = -0.5f;
  for (int32_t r = 0; r < b + 2; ++r, y += stepY) {
    float x = -0.5f;
    for (int32_t c = 0; c < w; ++c, x += stepX, ++v) {
      mesh->Vertices[v] = {x, y, 0};
      mesh->TextureCoords[v] = {x + 0.5f, y + 0.5f};
    }
  }
  uint32_t* out = mesh->Indices.get();
  for (int32_t r = 0; r <= b; ++r) {
    for (int32_t c = 0; c <= a; ++c) {
      // f is the cell's corner vertex. Its two triangles are f, f+1, f+w and f+1, f+w+1, f+w, so
      // with w = 2 the first cell gives 0 1 2 1 3 2.
      const uint32_t f = static_cast<uint32_t>(r * w + c);
      const uint32_t triangles[6] = {f, f + 1, f + w, f + 1, f + w + 1, f + w};
      for (uint32_t index : triangles) *out++ = index;
    }
  }
  ComputeNormals(mesh);
}

void TMeshBox::DeclareProperties(TJPropertyList& list) {
  TMeshProducer::DeclareProperties(list);
  AddProperty(list, "SegmentsX", OffsetOf(&SegmentsX), pkInteger);
  AddProperty(list, "SegmentsY", OffsetOf(&SegmentsY), pkInteger);
  AddProperty(list, "PlaneOnly", OffsetOf(&PlaneOnly), pkBoolean);
}

void TMeshBox::ProduceOutput(TContent*, TJArrayList<TJComponent>* stack) {
  const int64_t a = SegmentsX, b = SegmentsY;
  // One plane's count fits 64 bits for any two counts; six of them may not.
  int64_t vertices = -1;
  // A negative count leaves -1 for MeshFits to reject. Otherwise the product goes to vertices, or
  // INT64_MAX on overflow: SegmentsX = SegmentsY = 10 gives 144, or 864 for the cube.
  if (a >= 0 && b >= 0 && __builtin_mul_overflow((a + 2) * (b + 2), PlaneOnly ? 1 : 6, &vertices))
    vertices = INT64_MAX;
  char counts[64];
  std::snprintf(counts, sizeof counts, "SegmentsX %d, SegmentsY %d", SegmentsX, SegmentsY);
  if (!MeshFits(vertices, counts, stack)) return;
  // On the stack before its arrays are counted, so that a refresh ended
  // there destroys it with the rest.
  TMesh* mesh = CreateMesh();
  stack->Add(mesh);
  if (PlaneOnly) {
    MakeGridPlane(mesh, SegmentsX, SegmentsY);
    ScaleMesh(mesh, {2, 2, 1});
  } else {
    MakeCube(mesh, SegmentsX, SegmentsY);
  }
  // Normals are computed after both scalings, so they follow the final shape; the cube's faces get
  // theirs only here.
  ScaleMesh(mesh, Scale);
  ComputeNormals(mesh);
}

void TMeshSphere::DeclareProperties(TJPropertyList& list) {
  TMeshProducer::DeclareProperties(list);
  AddProperty(list, "AxisPoints", OffsetOf(&AxisPoints), pkInteger).Default(10);
  AddProperty(list, "Slices", OffsetOf(&Slices), pkInteger).Default(10);
}

void TMeshSphere::ProduceOutput(TContent*, TJArrayList<TJComponent>* stack) {
  const int64_t rings64 = int64_t{AxisPoints} - 2, slices64 = Slices;
  // The ring count is held in 64 bits, so an AxisPoints near INT32_MIN cannot wrap. Each ring
  // holds Slices + 1 vertices with the seam, plus the two poles: AxisPoints = Slices = 10 gives 8
  // * 11 + 2 = 90.
  const int64_t vertices = rings64 < 1 || slices64 < 1 ? -1 : rings64 * (slices64 + 1) + 2;
  char counts[64];
  std::snprintf(counts, sizeof counts, "AxisPoints %d, Slices %d", AxisPoints, Slices);
  if (!MeshFits(vertices, counts, stack)) return;
  const int32_t rings = AxisPoints - 2, slices = Slices, ring = slices + 1;
  TMesh* mesh = CreateMesh();
  stack->Add(mesh);  // before its arrays are counted, as MeshBox's
  // The bands between neighbouring rings give 2 * (rings - 1) * slices triangles and the two caps
  // 2 * slices more, 2 * rings * slices in all.
  AllocateMesh(mesh, static_cast<int32_t>(vertices), 2 * rings * slices, false, false);

  std::vector<float> cosines(ring), sines(ring);
  const float slice = static_cast<float>(1.0 / slices);
  for (int32_t j = 0; j < slices; ++j) {
    const float angle = static_cast<float>(2 * std::numbers::pi * slice * j);
    cosines[j] = static_cast<float>(Cosine(angle));
    sines[j] = static_cast<float>(Sine(angle));
  }
  // The seam copies angle 0 instead of computing the full turn, so its vertex lands exactly on the
  // first one.
  cosines[slices] = cosines[0];
  sines[slices] = sines[0];

  // Heights run from -1 to 1 over AxisPoints points, and g = 1..rings takes only the inner ones.
  // AxisPoints = 3 gives one ring at h = 0 with radius 1.
  const float step = static_cast<float>(2.0 / (AxisPoints - 1));
  int32_t v = 0;
  for (int32_t g = 1; g <= rings; ++g) {
    const float h = static_cast<float>(g) * step - 1;
    // fabs keeps rounding near the poles from taking the root of a small negative number.
    const float radius = std::sqrt(std::fabs(1 - h * h));
    for (int32_t j = 0; j <= slices; ++j, ++v) {
      mesh->Vertices[v] = {radius * cosines[j], radius * sines[j], h};
      mesh->Normals[v] = mesh->Vertices[v];
      VecNormalize3(mesh->Normals[v]);
    }
  }
  const uint32_t bottom = static_cast<uint32_t>(rings * ring), top = bottom + 1;
  mesh->Vertices[bottom] = mesh->Normals[bottom] = {0, 0, -1};
  mesh->Vertices[top] = mesh->Normals[top] = {0, 0, 1};

  uint32_t* out = mesh->Indices.get();
  for (int32_t k = 0; k + 1 < rings; ++k) {
    const uint32_t a = static_cast<uint32_t>(k * ring), n = a + ring;
    for (uint32_t j = 0; j < static_cast<uint32_t>(slices); ++j) {
      const uint32_t triangles[6] = {a + j, a + j + 1, n + j, a + j + 1, n + j + 1, n + j};
      for (uint32_t index : triangles) *out++ = index;
    }
  }
  const uint32_t last = static_cast<uint32_t>((rings - 1) * ring);
  for (uint32_t j = 0; j < static_cast<uint32_t>(slices); ++j) {
    *out++ = j;
    *out++ = bottom;
    *out++ = j + 1;
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(slices); ++j) {
    *out++ = top;
    *out++ = last + j;
    *out++ = last + j + 1;
  }
  ScaleMesh(mesh, Scale);
}

}  // namespace vanu
