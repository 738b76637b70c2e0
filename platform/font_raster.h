// Glyph pictures from the default font compiled into the player (DejaVu
// Sans Mono), so text looks the same on every machine. Used for the game's
// text pictures and the options dialog's text.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct stbtt_fontinfo;

namespace vanu {

// A rendered glyph, valid until the next Render call on the same font.
struct TGlyphImage {
  int32_t Width = 0;  // pixels
  int32_t Rows = 0;
  int32_t Pitch = 0;  // bytes from one row to the next, top row first
  int32_t Left = 0;   // from the pen position to the picture's left edge
  int32_t Top = 0;    // from the baseline up to the picture's top row
  int32_t Advance = 0;  // pen movement in whole pixels
  // 8-bit coverage.
  const uint8_t* Pixels = nullptr;
};

class TFontRasterizer {
 public:
  // The bold or the regular face; set a size before rendering.
  explicit TFontRasterizer(bool bold);
  ~TFontRasterizer();
  TFontRasterizer(const TFontRasterizer&) = delete;
  TFontRasterizer& operator=(const TFontRasterizer&) = delete;

  // Scales the font so that a character advances charWidth pixels and the
  // cell (ascent plus descent) is cellHeight pixels high; both at least 1.
  void SetCellSize(int32_t charWidth, int32_t cellHeight);
  // Scales the font to an em of the given pixels, keeping its proportions.
  void SetPixelSize(int32_t pixels);
  // Distance from the top of the cell to the baseline, and the cell's height,
  // in pixels at the current size.
  int32_t Ascent() const;
  int32_t CellHeight() const;

  // Renders a character code (Unicode); false when the font has no glyph
  // for it.
  bool Render(uint32_t code, TGlyphImage& glyph);

 private:
  std::unique_ptr<stbtt_fontinfo> Font;
  float ScaleX = 0;  // pixels per font unit
  float ScaleY = 0;
  std::vector<uint8_t> Coverage;
};

}  // namespace vanu
