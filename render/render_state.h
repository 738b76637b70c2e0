// The render driver between materials and OpenGL: which material was
// applied last, the default material every pass starts and ends with, and
// ApplyMaterial, which sets only the state that differs from the previous
// material. Main thread only, with the rendering context current.
#pragma once

#include "platform/gl.h"
#include "render/material.h"

namespace vanu {

class TRenderTarget;

struct TRenderState {
  // The material applied last: text reads its font, shaders its layers.
  // Empty until the first ResetRenderState.
  TMaterial* CurrentMaterial = nullptr;
  // All defaults, no owner, made by InitRender and kept for the run.
  TMaterial* DefaultMaterial = nullptr;
  // Stands in for every texture unit beyond a material's own layers.
  TMaterialTexture* DefaultMaterialTexture = nullptr;
  // The render target drawing goes to, selected last; empty while drawing
  // goes to the window. The render pass leaves the viewport and the clearing
  // to an active target. A target clears it when it is destroyed.
  TRenderTarget* ActiveRenderTarget = nullptr;
  // GL_MAX_TEXTURE_SIZE, asked when a render target is first sized; 0 before.
  int32_t MaxTextureSize = 0;
  // The driver's fixed-function texture units (GL_MAX_TEXTURE_UNITS), asked
  // by InitRenderState; 0 before, which sets no bound. A material's layers
  // beyond them are not applied: drivers fail on them, some by crashing.
  int32_t TextureUnits = 0;
};
extern TRenderState RenderState;

// Makes DefaultMaterial and DefaultMaterialTexture (the render classes must
// be registered) and empties CurrentMaterial. Again, for tests: the old
// defaults are destroyed first.
void CreateDefaultMaterials();

// The state changes of ApplyMaterial after the colour, for a material other
// than `previous`: makes it current and sets what differs.
void ApplyMaterialChange(const TMaterial* previous, TMaterial* material);

// Sets the OpenGL state for `material` (nothing when it is empty), skipping
// every state whose property equals the one in `previous`; an empty
// `previous` assumes nothing and sets everything. The colour is sent every
// time (an all +0.0 colour as opaque white), so re-applying the current
// material costs one call. Texture units are always set, for as many layers
// as the larger of the two materials has. Inline: a model's render list
// applies its material once per model, mostly the current one again.
inline void ApplyMaterial(const TMaterial* previous, TMaterial* material) {
  if (!material) return;
  static constexpr GLfloat OpaqueWhite[3] = {1, 1, 1};
  if (ColorIsZero(material->Color))
    gl.Color3fv(OpaqueWhite);
  else
    gl.Color4fv(&material->Color.r);
  if (material != previous) ApplyMaterialChange(previous, material);
}

// Every state of the default material, assuming nothing: at the start of
// each render pass, after the light and before the models.
void ResetRenderState();

// Back to the default material from the current one: at the end of each
// render pass, after the application's and the state's render lists.
void RestoreDefaultMaterial();

// The OpenGL state the renderer relies on (depth test, light 0 and the
// ambient light, colour tracking the material's ambient and diffuse, a dim
// specular, normalised normals), the extension entry points, then
// ResetRenderState. Once, after the window and rendering context exist.
void InitRenderState();

}  // namespace vanu
