// The models' part of a render pass: every live model in category order,
// except those with DrawOrder 1, which are drawn after all others, farthest
// first.
#pragma once

#include "models/models.h"

namespace vanu {

// Draws every model of the category lists (also those whose removal waits)
// with CurrentModel naming it, and leaves CurrentModel null. Models with
// DrawOrder 1 get as ViewDepth the z of their Position under the current
// projection matrix (which holds the camera), are collected in
// depthSorted (cleared first), sorted, and drawn from the largest depth to
// the smallest. Lengths are read once: a model spawned while drawing is
// drawn from the next pass on. Models with empty render lists are passed
// over (no transform, no CurrentModel, no ViewDepth). Models in a row
// whose lists are one UseMaterial and one RenderMesh or RenderSprite of the
// same material and mesh (or quad) are drawn together: as one batch when
// CanBatch accepts them (render/model_batch.h), else making the calls their
// lists would, but pointing the mesh's client arrays once for the row.
void DrawModels(TModels& models, TModelList& depthSorted);

// Sorts ascending by ViewDepth with a cocktail shaker sort: forward and
// backward passes, each bounded by the last swap of the previous one.
// Stable (equal depths keep their order); NaN depths never swap.
void SortByViewDepth(TModelList& list);

}  // namespace vanu
