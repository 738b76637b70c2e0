// Start-up registration of the render classes.
#pragma once

namespace vanu {

// Registers every render class under its id in core/class_ids.h (the
// geometric commands through RegisterRenderCommands), then makes the default
// material and texture layer (render/render_state.h).
void InitRender();

}  // namespace vanu
