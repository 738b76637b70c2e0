// Drawing one model: the model's transform around its render lists.
#pragma once

#include "models/model.h"
#include "platform/gl.h"
#include "render/drawing.h"

namespace vanu {

// Pushes the model-view matrix, applies Position, Rotation (turns, about X
// then Y then Z, zero angles skipped) and Scale (unless exactly 1), executes
// OnRender and then the current state's OnRender, and pops the matrix. The
// caller sets CurrentModel. Inline: it runs once per drawn model.
inline void RenderModel(TModel* model) {
  gl.PushMatrix();
  ApplyTransform(model->Position, model->Rotation, model->Scale);
  ExecuteAll(model->OnRender);
  if (model->CurrentState) ExecuteAll(model->CurrentState->OnRender);
  gl.PopMatrix();
}

}  // namespace vanu
