// The built-in font's glyphs as pictures, for text drawn as textured quads.
#pragma once

#include <cstdint>
#include <vector>

namespace vanu {

// One size x size RGBA picture (rows bottom first) per character code
// first .. last - 1, packed one after the other into `pixels`: the glyph of
// the bold built-in monospace font with its advance centred horizontally and
// its baseline 15 % of size above the bottom, white with its coverage as
// alpha, on transparent black; what would fall outside the square is cut
// off, and a code without a glyph leaves its picture empty. Needs no
// rendering context.
void RenderGlyphPictures(int32_t size, int32_t first, int32_t last, std::vector<uint8_t>& pixels);

}  // namespace vanu
