/*
 * Draws the shared quad in immediate mode with one normal for all four corners, going
 * counter-clockwise from the bottom left.
 */
#include "bitmaps/unit_quad.h"

#include "platform/gl.h"

namespace vanu {

void DrawUnitQuad() {
  gl.Begin(GL_QUADS);
  gl.Normal3f(0.0f, 0.0f, 1.0f);
  gl.TexCoord2f(0.0f, 0.0f);
  gl.Vertex2f(-0.5f, -0.5f);
  gl.TexCoord2f(1.0f, 0.0f);
  gl.Vertex2f(0.5f, -0.5f);
  gl.TexCoord2f(1.0f, 1.0f);
  gl.Vertex2f(0.5f, 0.5f);
  gl.TexCoord2f(0.0f, 1.0f);
  gl.Vertex2f(-0.5f, 0.5f);
  gl.End();
}

}  // namespace vanu
