// Start-up registration of the render classes.
#pragma once

namespace vanu {

// Registers TMaterial (15), TMaterialTexture (16), TUseMaterial (41),
// TRenderMesh (42), TRenderTransform (43), TRenderSprite (44),
// TRenderTransformGroup (46), TRenderSetColor (48), TShader (51),
// TShaderVariable (52), TRenderTarget (53) and TSetRenderTarget (54), then
// makes the default material and texture layer (render/render_state.h).
void InitRender();

}  // namespace vanu
