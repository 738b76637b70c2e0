// Fonts for text: a grid of character cells in a bitmap, or the built-in
// monospace font rendered once into glyph bitmaps of three sizes. A font
// draws one character at a time as the unit quad, textured with the
// character's picture. Main thread only, with the rendering context current.
#pragma once

#include <cstdint>
#include <memory>

#include "bitmaps/bitmap.h"
#include "core/component.h"

namespace vanu {

// The system font's glyph sizes in pixels, smallest first, and the codes it
// has glyphs for: 33 up to 127 (127 itself stays an empty picture).
inline constexpr int32_t GlyphSizeCount = 3;
inline constexpr int32_t GlyphSizes[GlyphSizeCount] = {16, 32, 64};
inline constexpr int32_t FirstGlyphCode = 33;
inline constexpr int32_t GlyphCount = 95;

class TFont : public TJComponent {
 public:
  // ---- Properties, after RefId ------------------------------------------
  TJComponent* Bitmap = nullptr;  // the cells; empty: the system font
  int32_t FirstCode = 0;          // code of the first cell
  int32_t CellWidth = 0;          // pixels
  int32_t CellHeight = 0;
  int32_t CellGap = 0;            // pixels after each cell, across and down

  // ---- Run-time fields, set once by PrepareFont --------------------------
  bool Prepared = false;
  // Bitmap font: the cell bitmap and its geometry in texture units. Top is
  // 1 + the gap, so that row r of cells starts at Top - (r + 1) * StepY.
  TJBitmap* CellBitmap = nullptr;
  float CharWidth = 0;
  float CharHeight = 0;
  float StepX = 0;
  float StepY = 0;
  float Top = 0;
  int32_t Columns = 0;  // at least 1
  // System font: GlyphCount bitmaps per size of GlyphSizes, owned.
  std::unique_ptr<TJComponentList> Glyphs[GlyphSizeCount];

  void DeclareProperties(TJPropertyList& list) override;
};

// Builds the cell geometry (with Bitmap) or renders the system font's glyphs
// (without), once: later changes of the properties are not seen.
void PrepareFont(TFont& font);

// Draws character `code` of a prepared font as the unit quad centred on the
// current matrix's origin; nothing for a code the font has no picture for.
// The system font takes its 16-pixel glyphs up to a pixel size of 16, its
// 32-pixel ones up to 32 and its 64-pixel ones above (and for NaN).
void DrawChar(TFont& font, uint8_t code, float pixelSize);

}  // namespace vanu
