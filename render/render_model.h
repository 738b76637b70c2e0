// Drawing one model: the model's transform around its render lists.
#pragma once

#include "models/model.h"

namespace vanu {

// Pushes the model-view matrix, applies Position, Rotation (turns, about X
// then Y then Z, zero angles skipped) and Scale (unless exactly 1), executes
// OnRender and then the current state's OnRender, and pops the matrix. The
// caller sets CurrentModel.
void RenderModel(TModel* model);

}  // namespace vanu
