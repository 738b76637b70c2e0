#include "render/model_batch.h"

#include <numbers>

#include "math/transcendental.h"
#include "platform/gl.h"
#include "platform/watchdog.h"
#include "render/render_state.h"

namespace vanu {

TModelBatch ModelBatch;

namespace {

// The unit quad as DrawUnitQuad sends it: corners counter-clockwise from
// (-0.5, -0.5).
constexpr TVector3F QuadCorners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};

// A model's transform: the images of the three unit axes and the
// translation (the columns of the model-view matrix it multiplies in).
struct TAffine {
  TVector3F X, Y, Z, T;
};

TVector3F Mix(const TVector3F& a, float ca, const TVector3F& b, float cb) {
  return {a.x * ca + b.x * cb, a.y * ca + b.y * cb, a.z * ca + b.z * cb};
}

// Multiplies by a rotation of `turns` in the plane of columns a and b, a
// towards b, with the sine and cosine glRotatef takes for the same angle.
void Turn(TVector3F& a, TVector3F& b, float turns) {
  const double radians = double(turns * 360.0f) * std::numbers::pi / 180.0;
  double sine, cosine;
  SineCosine(radians, sine, cosine);
  const auto s = static_cast<float>(sine), c = static_cast<float>(cosine);
  const TVector3F turned = Mix(a, c, b, s);
  b = Mix(a, -s, b, c);
  a = turned;
}

// Translation, then the turns about x, y and z, then the scale: the order of
// ApplyTransform, each step multiplying in on the right.
TAffine TransformOf(const TModel* model) {
  const TVector3F& r = model->Rotation;
  const TVector3F& s = model->Scale;
  TAffine m{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, model->Position};
  if (r.x != 0) Turn(m.Y, m.Z, r.x);
  if (r.y != 0) Turn(m.Z, m.X, r.y);
  if (r.z != 0) Turn(m.X, m.Y, r.z);
  if (!VecIsOne3(s)) {
    m.X = {m.X.x * s.x, m.X.y * s.x, m.X.z * s.x};
    m.Y = {m.Y.x * s.y, m.Y.y * s.y, m.Y.z * s.y};
    m.Z = {m.Z.x * s.z, m.Z.y * s.z, m.Z.z * s.z};
  }
  return m;
}

// Summed in the order a matrix-vector product sums a row: x, y, z, then the
// translation.
TVector3F Apply(const TAffine& m, const TVector3F& v) {
  return {m.X.x * v.x + m.Y.x * v.y + m.Z.x * v.z + m.T.x, m.X.y * v.x + m.Y.y * v.y + m.Z.y * v.z + m.T.y,
          m.X.z * v.x + m.Y.z * v.y + m.Z.z * v.z + m.T.z};
}

bool Textured(const TMaterial* material) {
  for (int32_t i = 0; i < material->Textures->Count; ++i) {
    const auto* layer = static_cast<const TMaterialTexture*>(material->Textures->Items[i]);
    if (layer->Bitmap || layer->RenderTarget) return true;
  }
  return false;
}

template <class T>
void GrowTo(std::vector<T>& array, int32_t count) {
  if (array.size() < size_t(count)) array.resize(size_t(count));
}

}  // namespace

bool CanBatch(const TMaterial* material, const TMesh* mesh) {
  if (material->Shader) return false;
  if (mesh && (material->Light || UsesMeshBuffers(mesh) || mesh->Colors)) return false;
  // A material without textured layers leaves every unit untextured, since
  // applying it reset the units of the material before.
  return !Textured(material);
}

void BeginBatch(TModelBatch& batch, TMaterial* material, TMesh* mesh) {
  batch.Material = material;
  batch.Mesh = mesh;
  batch.Models = batch.VertexCount = batch.IndexCount = 0;
}

bool BatchHasRoom(const TModelBatch& batch) {
  const int32_t vertices = batch.Mesh ? batch.Mesh->VertexCount : 4;
  return batch.Models == 0 || batch.VertexCount + vertices <= BatchVertexLimit;
}

void AddToBatch(TModelBatch& batch, const TModel* model) {
  const TMesh* mesh = batch.Mesh;
  const int32_t count = mesh ? mesh->VertexCount : 4;
  const TVector3F* positions = mesh ? mesh->Vertices.get() : QuadCorners;
  const int32_t first = batch.VertexCount;
  GrowTo(batch.Vertices, first + count);
  TVector3F* out = batch.Vertices.data() + first;
  const TVector3F& r = model->Rotation;
  if (r.x == 0 && r.y == 0 && r.z == 0) {
    // Unturned, the common case: what Apply gives, less its terms that are
    // exactly zero.
    const TVector3F& s = model->Scale;
    const TVector3F& t = model->Position;
    for (int32_t i = 0; i < count; ++i) {
      const TVector3F& v = positions[i];
      out[i] = {s.x * v.x + t.x, s.y * v.y + t.y, s.z * v.z + t.z};
    }
  } else {
    const TAffine m = TransformOf(model);
    for (int32_t i = 0; i < count; ++i) out[i] = Apply(m, positions[i]);
  }
  if (mesh) {
    GrowTo(batch.Indices, batch.IndexCount + mesh->IndexCount);
    uint32_t* indices = batch.Indices.data() + batch.IndexCount;
    for (int32_t i = 0; i < mesh->IndexCount; ++i) indices[i] = mesh->Indices[i] + uint32_t(first);
    batch.IndexCount += mesh->IndexCount;
  }
  batch.VertexCount += count;
  ++batch.Models;
}

void DrawBatch(TModelBatch& batch) {
  ApplyMaterial(RenderState.CurrentMaterial, batch.Material);
  // The quad's normal, which lighting reads (the pass's model-view matrix
  // is the identity, so it is the normal in eye space too).
  if (!batch.Mesh) gl.Normal3f(0, 0, 1);
  gl.EnableClientState(GL_VERTEX_ARRAY);
  gl.VertexPointer(3, GL_FLOAT, 0, batch.Vertices.data());
  if (batch.Mesh)
    gl.DrawElements(GL_TRIANGLES, batch.IndexCount, GL_UNSIGNED_INT, batch.Indices.data());
  else
    gl.DrawArrays(GL_QUADS, 0, batch.VertexCount);
  gl.DisableClientState(GL_VERTEX_ARRAY);
  // What the last quad drawn by itself would have left current.
  if (!batch.Mesh) gl.TexCoord2f(0, 1);
  batch.Models = batch.VertexCount = batch.IndexCount = 0;
  // A long draw tests no stop: one that came meanwhile is answered here.
  if (InterruptRequested()) AnswerInterrupt(batch.Mesh ? static_cast<const TJComponent*>(batch.Mesh) : batch.Material);
}

}  // namespace vanu
