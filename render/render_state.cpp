#include "render/render_state.h"

#include <iterator>

#include "bitmaps/bitmap.h"
#include "core/class_ids.h"
#include "core/registry.h"
#include "platform/gl.h"
#include "render/render_target.h"
#include "render/shader.h"

namespace vanu {

TRenderState RenderState;

namespace {

// glBlendFunc factors by Blend value (NoBlend has none).
constexpr GLenum BlendFactors[][2] = {
    {GL_ZERO, GL_ZERO},
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {GL_SRC_ALPHA, GL_ONE},
    {GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR},
    {GL_SRC_ALPHA_SATURATE, GL_ONE},
};
constexpr int BlendCount = sizeof(BlendFactors) / sizeof(BlendFactors[0]);
static_assert(BlendCount == std::size(BlendValues), "one pair of factors for each TBlend");

// Wrap modes by TexWrap value.
constexpr GLint WrapModes[] = {GL_MIRRORED_REPEAT, GL_REPEAT, GL_CLAMP};
constexpr int WrapCount = sizeof(WrapModes) / sizeof(WrapModes[0]);
static_assert(WrapCount == std::size(TexWrapValues), "one wrap mode for each TTexWrap");

template <class T>
T* CreateUnowned(TClassId id) {
  return static_cast<T*>(CreateComponent(*GetInfoById(static_cast<int>(id)), nullptr));
}

void SetCapability(GLenum capability, bool on) {
  if (on)
    gl.Enable(capability);
  else
    gl.Disable(capability);
}

void ApplyShading(const TMaterial* previous, uint8_t shading) {
  if (previous && previous->Shading == Wireframe) {
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.LineWidth(1.0f);
  }
  switch (shading) {
    case SmoothShading: gl.ShadeModel(GL_SMOOTH); break;
    case FlatShading: gl.ShadeModel(GL_FLAT); break;
    case Wireframe: gl.PolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
    default: break;  // no meaning: ignored
  }
}

void ApplyDepthTest(bool on) {
  gl.DepthFunc(on ? GL_LEQUAL : GL_ALWAYS);
  gl.DepthMask(on ? GL_TRUE : GL_FALSE);
}

void ApplyBlend(uint8_t blend) {
  if (blend == NoBlend) {
    gl.Disable(GL_BLEND);
    return;
  }
  gl.Enable(GL_BLEND);
  // A value without a meaning enables blending and keeps the function.
  if (blend < BlendCount) gl.BlendFunc(BlendFactors[blend][0], BlendFactors[blend][1]);
}

// Textures the active unit with the layer's bitmap, else its render
// target's colour texture, else untextured.
void ApplyLayerTexture(const TMaterialTexture& layer) {
  if (layer.Bitmap) {
    gl.Enable(GL_TEXTURE_2D);
    BindBitmap(layer.Bitmap);
  } else if (layer.RenderTarget) {
    gl.Enable(GL_TEXTURE_2D);
    BindRenderTarget(layer.RenderTarget);
  } else {
    gl.Disable(GL_TEXTURE_2D);
  }
}

// The texture matrix scales and rotates about the texture centre, then
// offsets: T(offset + 0.5) S R(turns) T(-0.5).
void ApplyTextureMatrix(const TMaterialTexture& layer) {
  gl.MatrixMode(GL_TEXTURE);
  gl.LoadIdentity();
  gl.Translatef(layer.TexOffsetX + 0.5f, layer.TexOffsetY + 0.5f, 0);
  gl.Scalef(layer.TexScale.x, layer.TexScale.y, 1);
  gl.Rotatef(layer.TexRotation * 360.0f, 0, 0, 1);
  gl.Translatef(-0.5f, -0.5f, 0);
  gl.MatrixMode(GL_MODELVIEW);
}

void ApplyLayer(const TMaterialTexture& layer) {
  ApplyLayerTexture(layer);
  ApplyTextureMatrix(layer);
  if (layer.TexCoords == GeneratedTexCoords) {
    // The object planes keep their defaults: s = object x, t = object y.
    gl.Enable(GL_TEXTURE_GEN_S);
    gl.Enable(GL_TEXTURE_GEN_T);
    gl.TexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    gl.TexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  } else {
    gl.Disable(GL_TEXTURE_GEN_S);
    gl.Disable(GL_TEXTURE_GEN_T);
  }
  // Lands on the texture bound to the unit now, also when the unit was just
  // disabled. A value without a meaning leaves the wrap mode as it is.
  if (layer.TexWrap < WrapCount) {
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapModes[layer.TexWrap]);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapModes[layer.TexWrap]);
  }
}

// The texture units a material change sets: as many as the larger layer
// count of the two materials, within the driver's units.
int32_t TextureUnitCount(const TMaterial* previous, const TMaterial* material) {
  const int32_t own = material->Textures->Count;
  const int32_t count = previous && previous->Textures->Count > own ? previous->Textures->Count : own;
  return RenderState.TextureUnits > 0 && count > RenderState.TextureUnits ? RenderState.TextureUnits : count;
}

// Asked once: the units cannot change while the context lives.
int32_t AskTextureUnits() {
  GLint units = 1;
  if (gl.MultiTextureSupported) gl.GetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  return units > 0 ? units : 1;
}

// Units 0 to units - 1; units the material has no layer for get the default
// layer (untextured, identity).
void ApplyTextureUnits(int32_t units, const TMaterial* material) {
  for (int32_t i = 0; i < units; ++i) {
    if (gl.MultiTextureSupported)
      gl.ActiveTexture(GL_TEXTURE0 + i);
    else if (i > 0)
      break;
    const auto* layer = i < material->Textures->Count
                            ? static_cast<const TMaterialTexture*>(material->Textures->Items[i])
                            : RenderState.DefaultMaterialTexture;
    ApplyLayer(*layer);
  }
}

// Every state of `material` that differs from `previous`, or with Diff
// false (no previous) every state. Two copies: in a render list that
// switches materials model by model, the diff asks at no state whether
// there is a previous material.
template <bool Diff>
void ApplyStates(const TMaterial* p, TMaterial* material) {
  if (!Diff || p->Shading != material->Shading) ApplyShading(p, material->Shading);
  if (!Diff || p->LineWidth != material->LineWidth) gl.LineWidth(material->LineWidth);
  if (!Diff || p->Light != material->Light) SetCapability(GL_LIGHTING, material->Light);
  if (!Diff || p->DepthTest != material->DepthTest) ApplyDepthTest(material->DepthTest);
  if (!Diff || p->TwoSided != material->TwoSided) SetCapability(GL_CULL_FACE, !material->TwoSided);
  if (!Diff || p->Blend != material->Blend) ApplyBlend(material->Blend);
  if (const int32_t units = TextureUnitCount(p, material)) ApplyTextureUnits(units, material);
  // After the layers: a shader linked now binds its samplers for them.
  if (gl.ShadersSupported && (!Diff || p->Shader != material->Shader)) {
    TShader* shader = AsShader(material->Shader);
    if (shader)
      shader->Use();
    else
      gl.UseProgram(0);  // the fixed pipeline draws
  }
}

}  // namespace

void CreateDefaultMaterials() {
  if (RenderState.DefaultMaterial) DestroyComponent(RenderState.DefaultMaterial);
  if (RenderState.DefaultMaterialTexture) DestroyComponent(RenderState.DefaultMaterialTexture);
  RenderState.DefaultMaterial = CreateUnowned<TMaterial>(TClassId::Material);
  RenderState.DefaultMaterialTexture = CreateUnowned<TMaterialTexture>(TClassId::MaterialTexture);
  RenderState.CurrentMaterial = nullptr;
}

void ApplyMaterialChange(const TMaterial* previous, TMaterial* material) {
  RenderState.CurrentMaterial = material;
  if (previous)
    ApplyStates<true>(previous, material);
  else
    ApplyStates<false>(nullptr, material);
}

void ResetRenderState() { ApplyMaterial(nullptr, RenderState.DefaultMaterial); }

void RestoreDefaultMaterial() { ApplyMaterial(RenderState.CurrentMaterial, RenderState.DefaultMaterial); }

void InitRenderState() {
  gl.ClearColor(0, 0, 0, 0);
  gl.Enable(GL_DEPTH_TEST);
  gl.MatrixMode(GL_PROJECTION);
  gl.LoadIdentity();
  gl.MatrixMode(GL_MODELVIEW);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const GLfloat ambient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
  gl.LightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  gl.Enable(GL_LIGHT0);
  gl.Enable(GL_COLOR_MATERIAL);
  gl.ColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  const GLfloat specular[4] = {0.1f, 0.1f, 0.1f, 1.0f};
  gl.Materialfv(GL_FRONT, GL_SPECULAR, specular);
  gl.Materiali(GL_FRONT, GL_SHININESS, 5);
  gl.Enable(GL_NORMALIZE);
  LoadGLExtensions();
  RenderState.TextureUnits = AskTextureUnits();
  ResetRenderState();
}

}  // namespace vanu
