// Start-up registration of the render classes.
#pragma once

namespace vanu {

// Registers TMaterial (15), TMaterialTexture (16), TUseMaterial (41),
// TRenderMesh (42), TRenderTransform (43), TRenderSprite (44),
// TRenderTransformGroup (46) and TRenderSetColor (48), then makes the
// default material and texture layer (render/render_state.h).
void InitRender();

}  // namespace vanu
