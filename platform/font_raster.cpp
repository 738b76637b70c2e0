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

// A mono pixel is set where at least half of it is covered.
constexpr uint8_t MonoThreshold = 128;

// The font's vertical extent in font units: ascent up from the baseline,
// descent down from it (negative).
void VerticalMetrics(const stbtt_fontinfo& font, int& ascent, int& descent) {
  int lineGap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
}

// The smallest rectangle of coverage at least `threshold`, as first and
// last column and row; empty (last before first) when nothing reaches it.
struct TLitBox {
  int32_t X0, Y0, X1, Y1;
};

TLitBox LitBox(const uint8_t* coverage, int32_t width, int32_t rows, uint8_t threshold) {
  TLitBox box = {width, rows, -1, -1};
  for (int32_t y = 0; y < rows; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (coverage[static_cast<size_t>(y) * width + x] >= threshold) {
        box.X0 = std::min(box.X0, x), box.X1 = std::max(box.X1, x);
        box.Y0 = std::min(box.Y0, y), box.Y1 = std::max(box.Y1, y);
      }
  return box;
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

bool TFontRasterizer::Render(uint32_t code, bool mono, TGlyphImage& glyph) {
  const int index = stbtt_FindGlyphIndex(Font.get(), static_cast<int>(code));
  if (index == 0) return false;
  int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphHMetrics(Font.get(), index, &advance, &bearing);
  stbtt_GetGlyphBitmapBox(Font.get(), index, ScaleX, ScaleY, &x0, &y0, &x1, &y1);
  const int32_t width = x1 - x0, rows = y1 - y0;
  Coverage.assign(static_cast<size_t>(width) * rows, 0);
  stbtt_MakeGlyphBitmap(Font.get(), Coverage.data(), width, rows, width, ScaleX, ScaleY, index);
  const auto advancePixels = static_cast<int32_t>(std::lround(static_cast<float>(advance) * ScaleX));
  if (!mono) {
    glyph = {width, rows, width, x0, -y0, advancePixels, Coverage.data()};
    return true;
  }
  // One bit a pixel; the picture shrinks to the pixels set, so faint edges
  // (a round letter's overshoot below the baseline) do not shift it.
  const TLitBox lit = LitBox(Coverage.data(), width, rows, MonoThreshold);
  const int32_t litWidth = std::max(lit.X1 - lit.X0 + 1, 0), litRows = std::max(lit.Y1 - lit.Y0 + 1, 0);
  const int32_t pitch = (litWidth + 7) / 8;
  Bits.assign(static_cast<size_t>(pitch) * litRows, 0);
  for (int32_t y = 0; y < litRows; ++y)
    for (int32_t x = 0; x < litWidth; ++x)
      if (Coverage[static_cast<size_t>(lit.Y0 + y) * width + lit.X0 + x] >= MonoThreshold)
        Bits[static_cast<size_t>(y) * pitch + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  glyph = {litWidth, litRows, pitch, x0 + lit.X0, -y0 - lit.Y0, advancePixels, Bits.data()};
  return true;
}

}  // namespace vanu
