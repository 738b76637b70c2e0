/*
 * Draws one model under a pushed matrix: its transform, its own render list, then its current
 * state's list.
 */
#include "render/render_model.h"

#include "platform/gl.h"
#include "render/drawing.h"

namespace vanu {

void RenderModel(TModel* model) {
  gl.PushMatrix();
  ApplyTransform(model->Position, model->Rotation, model->Scale);
  ExecuteAll(model->OnRender);
  if (model->CurrentState) ExecuteAll(model->CurrentState->OnRender);
  gl.PopMatrix();
}

}  // namespace vanu
