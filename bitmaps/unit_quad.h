// The shared unit quad: sprites, text and bitmap producers draw with it.
#pragma once

namespace vanu {

// One quad, one unit wide, centred on the origin in the z = 0 plane, facing
// +z (normal (0, 0, 1), counter-clockwise seen from +z), with texture
// coordinates (0, 0) at (-0.5, -0.5) up to (1, 1) at (0.5, 0.5). Generated
// texture coordinates, when the current material turns them on, replace the
// quad's own.
void DrawUnitQuad();

}  // namespace vanu
