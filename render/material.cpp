/*
 * Declares the stored properties of material texture layers, materials and the use-material render
 * command, with their defaults, and runs that command by handing its material to ApplyMaterial
 * together with the render state's current material.
 */
#include "render/material.h"

#include "bitmaps/bitmap.h"
#include "render/font.h"
#include "render/render_state.h"
#include "render/render_target.h"
#include "render/shader.h"

namespace vanu {

// The base class's properties are declared first, then the layer's; TexScale defaults to (1, 1,
// 1), so an unset layer leaves texture space unscaled.
void TMaterialTexture::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "Bitmap", OffsetOf(&Bitmap), pkComponentRef).Holds<TJBitmap>();
  AddProperty(list, "RenderTarget", OffsetOf(&RenderTarget), pkComponentRef).Holds<TRenderTarget>();
  AddProperty(list, "TexScale", OffsetOf(&TexScale), pkVector3F).Default(TVector3F{1, 1, 1});
  AddProperty(list, "TexOffsetX", OffsetOf(&TexOffsetX), pkFloat);
  AddProperty(list, "TexOffsetY", OffsetOf(&TexOffsetY), pkFloat);
  AddProperty(list, "TexRotation", OffsetOf(&TexRotation), pkFloat);
  AddProperty(list, "TexWrap", OffsetOf(&TexWrap), pkByte);
  AddProperty(list, "TexCoords", OffsetOf(&TexCoords), pkByte);
}

void TMaterial::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "Textures", OffsetOf(&Textures), pkComponentList).Holds<TMaterialTexture>();
  // Lines default to 4 wide; the width matters when Shading selects Wireframe.
  AddProperty(list, "LineWidth", OffsetOf(&LineWidth), pkFloat).Default(4.0f);
  AddProperty(list, "Shading", OffsetOf(&Shading), pkByte);
  AddProperty(list, "Color", OffsetOf(&Color), pkColorF);
  // Boolean defaults are given as the byte 255, so Light and DepthTest start on.
  AddProperty(list, "Light", OffsetOf(&Light), pkBoolean).DefaultByte(255);
  AddProperty(list, "Blend", OffsetOf(&Blend), pkByte);
  AddProperty(list, "DepthTest", OffsetOf(&DepthTest), pkBoolean).DefaultByte(255);
  AddProperty(list, "TwoSided", OffsetOf(&TwoSided), pkBoolean);
  AddProperty(list, "Font", OffsetOf(&Font), pkComponentRef).Holds<TFont>();
  AddProperty(list, "Shader", OffsetOf(&Shader), pkComponentRef).Holds<TShader>();
}

void TUseMaterial::DeclareProperties(TJPropertyList& list) {
  TRenderCommand::DeclareProperties(list);
  AddProperty(list, "Material", OffsetOf(&Material), pkComponentRef).Holds<TMaterial>();
}

// The current material is passed in so that ApplyMaterial can compare the new material with the
// one already applied.
void TUseMaterial::Execute() { ApplyMaterial(RenderState.CurrentMaterial, Material); }

}  // namespace vanu
