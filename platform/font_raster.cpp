#include "platform/font_raster.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

#include "core/fatal.h"

namespace vanu {

namespace {

// The file of the monospace font fontconfig chooses, bold or regular; empty
// when there is none.
std::string FindMonospaceFont(bool bold) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "monospace:bold" : "monospace"));
  if (!pattern) return {};
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string path;
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  return path;
}

}  // namespace

TFontRasterizer::TFontRasterizer(bool bold) {
  const std::string path = FindMonospaceFont(bold);
  if (path.empty()) FatalError("No monospace font is installed (the fonts-dejavu-core package provides one)");
  if (FT_Init_FreeType(&Library) != 0) FatalError("The font rasteriser could not be started");
  if (FT_New_Face(Library, path.c_str(), 0, &Face) != 0 || !FT_IS_SCALABLE(Face)) {
    FT_Done_FreeType(Library);
    FatalError("The font " + path + " could not be read");
  }
}

TFontRasterizer::~TFontRasterizer() {
  FT_Done_Face(Face);
  FT_Done_FreeType(Library);
}

void TFontRasterizer::SetCellSize(int32_t charWidth, int32_t cellHeight) {
  const double units = Face->units_per_EM;
  const double advance = std::max<double>(Face->max_advance_width, 1);
  const double cell = std::max<double>(Face->ascender - Face->descender, 1);
  // FreeType sizes are in 1/64 pixel at 72 dots per inch, one point a pixel.
  const auto emWidth = static_cast<FT_F26Dot6>(std::max(charWidth, 1) * units / advance * 64.0 + 0.5);
  const auto emHeight = static_cast<FT_F26Dot6>(std::max(cellHeight, 1) * units / cell * 64.0 + 0.5);
  FT_Set_Char_Size(Face, emWidth, emHeight, 72, 72);
}

void TFontRasterizer::SetPixelSize(int32_t pixels) {
  FT_Set_Pixel_Sizes(Face, 0, static_cast<FT_UInt>(std::max(pixels, 1)));
}

// Size metrics are in 1/64 pixel.
int32_t TFontRasterizer::Ascent() const { return static_cast<int32_t>((Face->size->metrics.ascender + 63) >> 6); }

int32_t TFontRasterizer::CellHeight() const {
  return static_cast<int32_t>((Face->size->metrics.ascender - Face->size->metrics.descender + 63) >> 6);
}

bool TFontRasterizer::Render(uint32_t code, bool mono, TGlyphImage& glyph) {
  const FT_Int32 flags = mono ? FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME : FT_LOAD_RENDER;
  if (FT_Load_Char(Face, code, flags) != 0) return false;
  const FT_GlyphSlot slot = Face->glyph;
  glyph.Width = static_cast<int32_t>(slot->bitmap.width);
  glyph.Rows = static_cast<int32_t>(slot->bitmap.rows);
  glyph.Pitch = slot->bitmap.pitch;
  glyph.Left = slot->bitmap_left;
  glyph.Top = slot->bitmap_top;
  glyph.Advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
  glyph.Pixels = slot->bitmap.buffer;
  // Glyph pictures are always stored top row first here; a negative pitch
  // would mean bottom first.
  return glyph.Pitch >= 0;
}

}  // namespace vanu
