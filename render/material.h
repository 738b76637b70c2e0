// Materials: the unit of render state (colour, shading, lighting, depth,
// culling, blending, one texture layer per texture unit, the text font and
// a shader), and the render command that applies one. The diffing of one
// material against the previous lives in render/render_state.h.
#pragma once

#include <cstdint>

#include "core/component.h"
#include "core/enumeration.h"
#include "render/render_command.h"

namespace vanu {

// A material's Shading; larger values are ignored.
#define VANU_SHADINGS(X)                                                    \
  X(SmoothShading, 0, "SmoothShading", "normals interpolated across faces") \
  X(FlatShading, 1, "FlatShading", "one shade per face")                    \
  X(Wireframe, 2, "Wireframe", "edges only, `LineWidth` wide")
VANU_ENUMERATION(TShading, ShadingValues, VANU_SHADINGS);

// A material's Blend.
#define VANU_BLENDS(X)                                              \
  X(NoBlend, 0, "NoBlend", "opaque")                                \
  X(AlphaBlend, 1, "AlphaBlend", "mixed by the source alpha")       \
  X(AlphaAdd, 2, "AlphaAdd", "added, weighted by the source alpha") \
  X(ColorBlend, 3, "ColorBlend", "mixed by the source colour")      \
  X(AlphaSaturateAdd, 4, "AlphaSaturateAdd", "added, weighted by the saturated source alpha")
VANU_ENUMERATION(TBlend, BlendValues, VANU_BLENDS);

// A texture layer's TexWrap; larger values are ignored.
#define VANU_TEX_WRAPS(X)                                               \
  X(MirrorWrap, 0, "MirrorWrap", "repeated, every other copy mirrored") \
  X(RepeatWrap, 1, "RepeatWrap", "repeated")                            \
  X(ClampWrap, 2, "ClampWrap", "edge pixels continue outward")
VANU_ENUMERATION(TTexWrap, TexWrapValues, VANU_TEX_WRAPS);

// A texture layer's TexCoords: any value but 0 takes the model's own.
#define VANU_TEX_COORDS(X)                                                         \
  X(GeneratedTexCoords, 0, "Generated", "coordinates follow the object's x and y") \
  X(ModelTexCoords, 1, "ModelDefined", "the mesh's own texture coordinates (any value but 0)")
VANU_ENUMERATION(TTexCoords, TexCoordsValues, VANU_TEX_COORDS);

// One texture layer; layer i of a material goes to texture unit i.
class TMaterialTexture : public TJComponent {
 public:
  TJComponent* Bitmap = nullptr;        // a TJBitmap, whose texture is bound
  TJComponent* RenderTarget = nullptr;  // bound when Bitmap is empty
  TVector3F TexScale{};                 // x and y scale texture space; z unused
  float TexOffsetX = 0;
  float TexOffsetY = 0;
  float TexRotation = 0;                // turns, about the layer centre
  uint8_t TexWrap = 0;                  // TTexWrap; larger values are ignored
  uint8_t TexCoords = 0;                // TTexCoords

  void DeclareProperties(TJPropertyList& list) override;
};

class TMaterial : public TJComponent {
 public:
  TJComponentList* Textures = nullptr;  // TMaterialTextures
  float LineWidth = 0;
  uint8_t Shading = 0;                  // TShading; larger values are ignored
  TColorF Color{};                      // all +0.0: white
  uint8_t Light = 0;
  uint8_t Blend = 0;                    // TBlend; larger values enable blending only
  uint8_t DepthTest = 0;                // false: everything passes, no depth writes
  uint8_t TwoSided = 0;                 // true: no face culling
  TJComponent* Font = nullptr;          // for text drawn while current
  TJComponent* Shader = nullptr;        // made current with the material

  void DeclareProperties(TJPropertyList& list) override;
};

// Applies Material over the current one (nothing when empty).
class TUseMaterial : public TRenderCommand {
 public:
  TMaterial* Material = nullptr;

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;
};

}  // namespace vanu
