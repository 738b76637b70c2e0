#include "render/render_model.h"

#include "platform/gl.h"

namespace vanu {

void RenderModel(TModel* model) {
  gl.PushMatrix();
  gl.Translatef(model->Position.x, model->Position.y, model->Position.z);
  // Turns to degrees.
  const TVector3F& r = model->Rotation;
  if (r.x != 0) gl.Rotatef(r.x * 360.0f, 1, 0, 0);
  if (r.y != 0) gl.Rotatef(r.y * 360.0f, 0, 1, 0);
  if (r.z != 0) gl.Rotatef(r.z * 360.0f, 0, 0, 1);
  if (!VecIsOne3(model->Scale)) gl.Scalef(model->Scale.x, model->Scale.y, model->Scale.z);
  ExecuteAll(model->OnRender);
  if (model->CurrentState) ExecuteAll(model->CurrentState->OnRender);
  gl.PopMatrix();
}

}  // namespace vanu
