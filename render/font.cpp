#include "render/font.h"

#include <algorithm>
#include <vector>

#include "bitmaps/unit_quad.h"
#include "core/class_ids.h"
#include "core/registry.h"
#include "platform/gl.h"
#include "platform/glyph_pictures.h"

namespace vanu {

namespace {

// Cell geometry from the bitmap's size. A step of 0 or less, or one wider
// than the bitmap, has no column count: such a font is read as one column of
// cells. Sums are 64-bit so extreme properties cannot overflow.
void PrepareCells(TFont& font, const TJBitmap& bitmap) {
  const float toU = 1.0f / static_cast<float>(bitmap.PixelWidth());
  const float toV = 1.0f / static_cast<float>(bitmap.PixelHeight());
  const int64_t stepX = int64_t{font.CellWidth} + font.CellGap;
  const int64_t stepY = int64_t{font.CellHeight} + font.CellGap;
  font.CharWidth = static_cast<float>(font.CellWidth) * toU;
  font.CharHeight = static_cast<float>(font.CellHeight) * toV;
  font.StepX = static_cast<float>(stepX) * toU;
  font.StepY = static_cast<float>(stepY) * toV;
  font.Top = static_cast<float>(font.CellGap) * toV + 1.0f;
  font.Columns = stepX > 0 ? static_cast<int32_t>(std::max<int64_t>(bitmap.PixelWidth() / stepX, 1)) : 1;
}

// One list of glyph bitmaps per size, uploaded at once from the rendered
// pictures; the last code (127) has no picture and stays blank. Uploading
// binds each texture: the binding the material made is given back after.
void PrepareGlyphs(TFont& font) {
  const TJComponentInfo& bitmapClass = *GetInfoById(static_cast<int>(TClassId::Bitmap));
  std::vector<uint8_t> pixels;
  gl.PushAttrib(GL_TEXTURE_BIT);
  for (int32_t i = 0; i < GlyphSizeCount; ++i) {
    const int32_t size = GlyphSizes[i];
    RenderGlyphPictures(size, FirstGlyphCode, FirstGlyphCode + GlyphCount - 1, pixels);
    font.Glyphs[i] = new TJComponentList();
    for (int32_t j = 0; j < GlyphCount; ++j) {
      auto* glyph = static_cast<TJBitmap*>(CreateComponent(bitmapClass, font.Glyphs[i]));
      glyph->Width = glyph->Height = static_cast<uint8_t>(i);
      if (j < GlyphCount - 1)
        glyph->SetPendingPixels(pixels.data() + static_cast<size_t>(j) * size * size * 4, GL_RGBA,
                                GL_UNSIGNED_BYTE);
      glyph->Refresh();  // uploads now, while the pictures exist
      // The player's own glyphs, the same for every font and kept by the
      // default font for the whole process: not the project's content.
      ReleaseContent(glyph->ContentBytes);
    }
  }
  gl.PopAttrib();
}

void DrawCell(TFont& font, uint8_t code) {
  const int64_t k = int64_t{code} - font.FirstCode;
  if (k < 0) return;
  // Cells run left to right and top to bottom of the picture; a code past
  // the last cell reads wherever the texture's wrap mode leads.
  gl.MatrixMode(GL_TEXTURE);
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.Translatef(static_cast<float>(k % font.Columns) * font.StepX,
                font.Top - static_cast<float>(k / font.Columns + 1) * font.StepY, 0);
  gl.Scalef(font.CharWidth, font.CharHeight, 1);
  gl.MatrixMode(GL_MODELVIEW);
  font.CellBitmap->Bind();
  DrawUnitQuad();
  gl.MatrixMode(GL_TEXTURE);
  gl.PopMatrix();
  gl.MatrixMode(GL_MODELVIEW);
}

void DrawGlyph(TFont& font, uint8_t code, float pixelSize) {
  const int32_t k = code - FirstGlyphCode;
  if (k < 0 || k >= GlyphCount) return;
  const int32_t list = pixelSize <= 16 ? 0 : pixelSize <= 32 ? 1 : 2;
  static_cast<TJBitmap*>(font.Glyphs[list]->Items[k])->Bind();
  DrawUnitQuad();
}

}  // namespace

TFont::~TFont() {
  for (TJComponentList* list : Glyphs) delete list;
}

void TFont::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "Bitmap", OffsetOf(&Bitmap), pkComponentRef).Holds<TJBitmap>();
  AddProperty(list, "FirstCode", OffsetOf(&FirstCode), pkInteger);
  AddProperty(list, "CellWidth", OffsetOf(&CellWidth), pkInteger);
  AddProperty(list, "CellHeight", OffsetOf(&CellHeight), pkInteger);
  AddProperty(list, "CellGap", OffsetOf(&CellGap), pkInteger);
}

void PrepareFont(TFont& font) {
  if (font.Prepared) return;
  font.CellBitmap = dynamic_cast<TJBitmap*>(font.Bitmap);
  if (font.CellBitmap)
    PrepareCells(font, *font.CellBitmap);
  else
    PrepareGlyphs(font);
  font.Prepared = true;
}

void DrawChar(TFont& font, uint8_t code, float pixelSize) {
  if (font.CellBitmap)
    DrawCell(font, code);
  else
    DrawGlyph(font, code, pixelSize);
}

}  // namespace vanu
