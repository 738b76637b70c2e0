/*
 * Builds one OpenGL display list per character code, from first up to but not including last. Each
 * list draws the bold built-in font's glyph as a glBitmap and moves the raster position by its
 * advance. Pixel unpack state is saved, set to tightly packed bytes, and restored around the whole
 * build.
 */
#include <algorithm>
#include <vector>

#include "platform/font_raster.h"
#include "platform/gl.h"
#include "platform/platform.h"

namespace vanu {

namespace {

// glBitmap takes the bottom row first, rows packed to whole bytes.
void FlipRows(const TGlyphImage& glyph, std::vector<uint8_t>& rows) {
  // Bytes per row are rounded up to whole bytes, so a glyph 10 pixels wide takes 2.
  const size_t rowBytes = static_cast<size_t>(glyph.Width + 7) / 8;
  rows.resize(rowBytes * glyph.Rows);
  for (int32_t y = 0; y < glyph.Rows; ++y)
    std::copy_n(glyph.Pixels + static_cast<size_t>(y) * glyph.Pitch, rowBytes,
                rows.begin() + (glyph.Rows - 1 - y) * rowBytes);
}

}  // namespace

int32_t CreateFontDisplayLists(int32_t size, int32_t first, int32_t last) {
  const int32_t count = last - first;
  if (count <= 0) return 0;
  TFontRasterizer font(/*bold=*/true);
  // The cell is two pixels smaller than size, and at least 1: size 16 gives 14 by 14 cells.
  const int32_t pixels = std::max(size - 2, 1);
  font.SetCellSize(pixels, pixels);
  const GLuint base = gl.GenLists(count);
  gl.PushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  gl.PixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  gl.PixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  gl.PixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  std::vector<uint8_t> rows;
  for (int32_t i = 0; i < count; ++i) {
    TGlyphImage glyph;
    gl.NewList(base + i, GL_COMPILE);
    // A code the font lacks still gets an empty list, so calling list base + i draws nothing and
    // does not move the raster position.
    if (font.Render(static_cast<uint32_t>(first + i), /*mono=*/true, glyph)) {
      FlipRows(glyph, rows);
      // The origin sits on the baseline at the pen position.
      gl.Bitmap(glyph.Width, glyph.Rows, static_cast<GLfloat>(-glyph.Left),
                static_cast<GLfloat>(glyph.Rows - glyph.Top), static_cast<GLfloat>(glyph.Advance), 0.0f,
                rows.data());
    }
    gl.EndList();
  }
  gl.PopClientAttrib();
  // The caller adds a character code minus first to this base to find that character's list.
  return static_cast<int32_t>(base);
}

}  // namespace vanu
