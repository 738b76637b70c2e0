/*
 * Registers every render component class under its id, with the geometric commands going through
 * RegisterRenderCommands. It then builds the default material and texture layer and clears the
 * default font of the text state.
 */
#include "render/render_init.h"

#include "core/registry.h"
#include "render/font.h"
#include "render/material.h"
#include "render/particles.h"
#include "render/render_commands.h"
#include "render/render_state.h"
#include "render/render_target.h"
#include "render/shader.h"
#include "render/render_text.h"

namespace vanu {

void InitRender() {
  RegisterComponentClass<TMaterial>(TClassId::Material);
  RegisterComponentClass<TMaterialTexture>(TClassId::MaterialTexture);
  RegisterComponentClass<TUseMaterial>(TClassId::UseMaterial);
  RegisterRenderCommands();
  RegisterComponentClass<TShader>(TClassId::Shader);
  RegisterComponentClass<TShaderVariable>(TClassId::ShaderVariable);
  RegisterComponentClass<TRenderTarget>(TClassId::RenderTarget);
  RegisterComponentClass<TSetRenderTarget>(TClassId::SetRenderTarget);
  RegisterComponentClass<TRenderParticles>(TClassId::RenderParticles);
  RegisterComponentClass<TFont>(TClassId::Font);
  RegisterComponentClass<TRenderText>(TClassId::RenderText);
  // Comes after the registrations, because the default material and layer are created from their
  // registered classes.
  CreateDefaultMaterials();
  ResetTextState();
}

}  // namespace vanu
