#include "platform/glyph_pictures.h"

#include <algorithm>
#include <cmath>

#include "platform/font_raster.h"

namespace vanu {

namespace {

// The bold face with character width and cell height size - 2, so a glyph
// nearly fills a size x size square.
void SetGlyphSize(TFontRasterizer& font, int32_t size) {
  const int32_t pixels = std::max(size - 2, 1);
  font.SetCellSize(pixels, pixels);
}

// Writes the glyph's coverage into one size x size picture with the pen at
// (penX, baseline), counted from the picture's left and bottom edges.
void PlaceGlyph(const TGlyphImage& glyph, int32_t size, int32_t penX, int32_t baseline, uint8_t* picture) {
  for (int32_t row = 0; row < glyph.Rows; ++row) {
    const int32_t y = baseline + glyph.Top - 1 - row;
    if (y < 0 || y >= size) continue;
    const uint8_t* coverage = glyph.Pixels + static_cast<size_t>(row) * glyph.Pitch;
    for (int32_t column = 0; column < glyph.Width; ++column) {
      const int32_t x = penX + glyph.Left + column;
      if (x < 0 || x >= size || coverage[column] == 0) continue;
      uint8_t* pixel = picture + (static_cast<size_t>(y) * size + x) * 4;
      pixel[0] = pixel[1] = pixel[2] = 255;
      pixel[3] = coverage[column];
    }
  }
}

}  // namespace

void RenderGlyphPictures(int32_t size, int32_t first, int32_t last, std::vector<uint8_t>& pixels) {
  const int32_t count = size > 0 ? std::max(last - first, 0) : 0;
  const size_t pictureBytes = static_cast<size_t>(std::max(size, 0)) * std::max(size, 0) * 4;
  pixels.assign(pictureBytes * count, 0);
  if (count == 0) return;
  TFontRasterizer font(/*bold=*/true);
  SetGlyphSize(font, size);
  const auto baseline = static_cast<int32_t>(std::lround(size * 0.15));
  for (int32_t i = 0; i < count; ++i) {
    TGlyphImage glyph;
    if (!font.Render(static_cast<uint32_t>(first + i), glyph)) continue;
    PlaceGlyph(glyph, size, (size - glyph.Advance) / 2, baseline, pixels.data() + pictureBytes * i);
  }
}

}  // namespace vanu
