// Materials: the unit of render state (colour, shading, lighting, depth,
// culling, blending, one texture layer per texture unit, the text font and
// a shader), and the render command that applies one. The diffing of one
// material against the previous lives in render/render_state.h.
#pragma once

#include <cstdint>

#include "core/component.h"
#include "render/render_command.h"

namespace vanu {

enum TShading : uint8_t { SmoothShading = 0, FlatShading = 1, Wireframe = 2 };
enum TBlend : uint8_t { NoBlend = 0, AlphaBlend = 1, AlphaAdd = 2, ColorBlend = 3, AlphaSaturateAdd = 4 };
enum TTexWrap : uint8_t { MirrorWrap = 0, RepeatWrap = 1, ClampWrap = 2 };
enum TTexCoords : uint8_t { GeneratedTexCoords = 0 };  // any other value: the model's own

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
