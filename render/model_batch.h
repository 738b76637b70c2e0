// Batched drawing of models: a run of models that draw one small mesh (or
// the unit quad) under one untextured material becomes one draw call of a
// vertex array holding every model's vertices, transformed on the processor.
// The fixed pipeline then only applies the pass's own matrices, as it would
// have after each model's transform.
#pragma once

#include <cstdint>
#include <vector>

#include "math/vector.h"
#include "models/mesh.h"
#include "models/model.h"
#include "render/material.h"

namespace vanu {

// The vertices of the run being gathered. The arrays grow to the largest
// run drawn and are reused: gathering allocates nothing once they are that
// large.
struct TModelBatch {
  TMaterial* Material = nullptr;
  TMesh* Mesh = nullptr;  // null: the unit quad
  int32_t Models = 0;
  int32_t VertexCount = 0;
  int32_t IndexCount = 0;  // meshes only; quads are drawn without indices
  std::vector<TVector3F> Vertices;
  std::vector<uint32_t> Indices;
};
extern TModelBatch ModelBatch;

// A run is cut into draws of at most this many vertices, so the arrays stay
// small whatever the number of models.
inline constexpr int32_t BatchVertexLimit = 1 << 16;

// Whether models drawing `mesh` (null: the unit quad) under `material` may
// be batched, drawing the same pixels as one by one. The processor's
// transform rounds the vertices' last bits differently from the pipeline's.
// Compared with the pipeline's own drawing that moved no edge and no depth
// test, but it does change values interpolated across a triangle (texture
// coordinates, vertex colours): so a batch's material has no shader and no
// texture, and its mesh no vertex colours. Lighting reads the normals, which
// a turned mesh would need transformed as the pipeline does: only quads are
// batched under a lit material. Meshes on buffer objects are left alone too:
// being large, they gain little.
bool CanBatch(const TMaterial* material, const TMesh* mesh);

// Whether the model may join a batch under `material`: under a lit one only
// when its quad still faces +z unscaled in depth (turned about z alone, scale
// z exactly 1), so the normal the pipeline would use is (0, 0, 1) exactly.
// Inline: it is asked for every model of a batch.
inline bool CanBatchModel(const TMaterial* material, const TModel* model) {
  return !material->Light || (model->Rotation.x == 0 && model->Rotation.y == 0 && model->Scale.z == 1);
}

// Starts gathering a run of models drawing `mesh` (null: the unit quad)
// under `material`, which CanBatch accepts; the arrays are emptied.
void BeginBatch(TModelBatch& batch, TMaterial* material, TMesh* mesh);

// Whether one more model of the run still fits into the batch's draw.
bool BatchHasRoom(const TModelBatch& batch);

// Adds the model's vertices under its transform: translation, rotation about
// x, then y, then z (turns, exact zeros skipped), then scale, composed in
// that order in float as glTranslatef, glRotatef and glScalef compose them.
void AddToBatch(TModelBatch& batch, const TModel* model);

// Applies the material and draws the gathered models with one draw call; the
// vertex array is disabled again afterwards, and a quad batch sets the
// current normal and texture coordinate as a quad drawn alone does. Leaves
// the batch empty.
void DrawBatch(TModelBatch& batch);

}  // namespace vanu
