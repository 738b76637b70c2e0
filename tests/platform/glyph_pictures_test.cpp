#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/glyph_pictures.h"

namespace vanu {
namespace {

// Every picture is white with its coverage as alpha on transparent black;
// a capital stands on the baseline, 15 % of the size up, centred across.
TEST(GlyphPicturesTest, GlyphPicturesCentreWhiteGlyphsOnTheBaseline) {
  constexpr int size = 32;
  std::vector<uint8_t> pixels;
  RenderGlyphPictures(size, 'H', 'J', pixels);
  ASSERT_EQ(pixels.size(), 2u * size * size * 4);
  for (int i = 0; i < 2; ++i) {
    int left = size, right = -1, bottom = size, top = -1;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const uint8_t* p = &pixels[((i * size + y) * size + x) * 4];
        const bool covered = p[3] != 0;
        EXPECT_EQ(p[0], covered ? 255 : 0);
        EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
        if (!covered) continue;
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
      }
    }
    EXPECT_NEAR((left + right + 1) / 2.0, size / 2.0, 1.0) << char('H' + i);
    EXPECT_EQ(bottom, 5) << char('H' + i);  // rows count from the bottom
    EXPECT_GT(top, 20) << char('H' + i);
  }
  RenderGlyphPictures(size, 'A', 'A', pixels);
  EXPECT_TRUE(pixels.empty());
}

// The built-in font holds Latin-1: every code from 0xA1 to 0xFF draws
// something; DEL, the control codes 0x80 to 0x9F, the no-break space 0xA0
// and codes past 0xFF leave their pictures empty.
TEST(GlyphPicturesTest, GlyphsForLatinOneOnly) {
  constexpr int size = 16, first = 0x7F, last = 0x102;
  std::vector<uint8_t> pixels;
  RenderGlyphPictures(size, first, last, pixels);
  const size_t pictureBytes = size * size * 4;
  for (int code = first; code < last; ++code) {
    const auto picture = pixels.begin() + (code - first) * pictureBytes;
    const bool drawn = std::any_of(picture, picture + pictureBytes, [](uint8_t b) { return b != 0; });
    EXPECT_EQ(drawn, code >= 0xA1 && code <= 0xFF) << std::hex << code;
  }
}

}  // namespace
}  // namespace vanu
