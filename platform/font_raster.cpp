#include "platform/font_raster.h"

// The rasteriser's functions stay private to this file.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "core/fatal.h"
#include "platform/embedded_fonts.h"

namespace vanu {

namespace {

// The font's vertical extent in font units: ascent up from the baseline,
// descent down from it (negative).
void VerticalMetrics(const stbtt_fontinfo& font, int& ascent, int& descent) {
  int lineGap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
}

}  // namespace

TFontRasterizer::TFontRasterizer(bool bold) : Font(std::make_unique<stbtt_fontinfo>()) {
  const uint8_t* file = bold ? BoldFontFile : RegularFontFile;
  if (!stbtt_InitFont(Font.get(), file, stbtt_GetFontOffsetForIndex(file, 0)))
    FatalError("The built-in font could not be read");
}

TFontRasterizer::~TFontRasterizer() = default;

void TFontRasterizer::SetCellSize(int32_t charWidth, int32_t cellHeight) {
  // Every character of a monospace font advances as far as the space.
  int advance = 0, bearing = 0, ascent = 0, descent = 0;
  stbtt_GetCodepointHMetrics(Font.get(), ' ', &advance, &bearing);
  VerticalMetrics(*Font, ascent, descent);
  ScaleX = static_cast<float>(std::max(charWidth, 1)) / static_cast<float>(std::max(advance, 1));
  ScaleY = static_cast<float>(std::max(cellHeight, 1)) / static_cast<float>(std::max(ascent - descent, 1));
}

void TFontRasterizer::SetPixelSize(int32_t pixels) {
  ScaleX = ScaleY = stbtt_ScaleForMappingEmToPixels(Font.get(), static_cast<float>(std::max(pixels, 1)));
}

// Whole pixels that hold the whole ascent and the whole descent.
int32_t TFontRasterizer::Ascent() const {
  int ascent = 0, descent = 0;
  VerticalMetrics(*Font, ascent, descent);
  return static_cast<int32_t>(std::ceil(static_cast<float>(ascent) * ScaleY));
}

int32_t TFontRasterizer::CellHeight() const {
  int ascent = 0, descent = 0;
  VerticalMetrics(*Font, ascent, descent);
  return Ascent() - static_cast<int32_t>(std::floor(static_cast<float>(descent) * ScaleY));
}

bool TFontRasterizer::Render(uint32_t code, TGlyphImage& glyph) {
  const int index = stbtt_FindGlyphIndex(Font.get(), static_cast<int>(code));
  if (index == 0) return false;
  int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphHMetrics(Font.get(), index, &advance, &bearing);
  stbtt_GetGlyphBitmapBox(Font.get(), index, ScaleX, ScaleY, &x0, &y0, &x1, &y1);
  const int32_t width = x1 - x0, rows = y1 - y0;
  Coverage.assign(static_cast<size_t>(width) * rows, 0);
  stbtt_MakeGlyphBitmap(Font.get(), Coverage.data(), width, rows, width, ScaleX, ScaleY, index);
  const auto advancePixels = static_cast<int32_t>(std::lround(static_cast<float>(advance) * ScaleX));
  glyph = {width, rows, width, x0, -y0, advancePixels, Coverage.data()};
  return true;
}

}  // namespace vanu
