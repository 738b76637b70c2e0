#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/platform.h"
#include "support/gl_recorder.h"

namespace vanu {
namespace {

TEST(FontListsTest, OneBitmapListPerCharacterBeforeLast) {
  TGLRecorder recorder;
  recorder.NextName = 40;
  EXPECT_EQ(CreateFontDisplayLists(16, 'A', 'D'), 40);

  EXPECT_THAT(recorder.CallsTo("glGenLists"), testing::ElementsAre(GLCall("glGenLists", {3})));
  const std::vector<TGLCall> lists = recorder.CallsTo("glNewList");
  const std::vector<TGLCall> bitmaps = recorder.CallsTo("glBitmap");
  ASSERT_EQ(lists.size(), 3u);
  ASSERT_EQ(bitmaps.size(), 3u);
  EXPECT_EQ(recorder.CallsTo("glEndList").size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lists[i].Args, (std::vector<double>{40.0 + i, GL_COMPILE}));
    const std::vector<double>& bitmap = bitmaps[i].Args;  // width, height, xorig, yorig, xmove, ymove, data
    EXPECT_GT(bitmap[0], 4) << char('A' + i);
    EXPECT_GT(bitmap[1], 4) << char('A' + i);
    EXPECT_LE(bitmap[1], 14);        // capitals fit the 14-pixel cell
    EXPECT_EQ(bitmap[3], 0);         // and sit on the baseline
    EXPECT_EQ(bitmap[4], 14);        // every character advances by size - 2
    EXPECT_EQ(bitmap[5], 0);
  }
  // Packing is set for the glyph rows and put back.
  EXPECT_EQ(recorder.Calls[1], GLCall("glPushClientAttrib", {GL_CLIENT_PIXEL_STORE_BIT}));
  EXPECT_EQ(recorder.Calls[2], GLCall("glPixelStorei", {GL_UNPACK_ALIGNMENT, 1}));
  EXPECT_EQ(recorder.Calls.back(), GLCall("glPopClientAttrib"));
}

TEST(FontListsTest, NoCharactersNoLists) {
  TGLRecorder recorder;
  EXPECT_EQ(CreateFontDisplayLists(16, 65, 65), 0);
  EXPECT_EQ(CreateFontDisplayLists(16, 70, 65), 0);
  EXPECT_TRUE(recorder.Calls.empty());
}

// Every picture is white with its coverage as alpha on transparent black;
// a capital stands on the baseline, 15 % of the size up, centred across.
TEST(FontListsTest, GlyphPicturesCentreWhiteGlyphsOnTheBaseline) {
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

// The built-in font holds Latin-1: every code from 0xA0 to 0xFF has a
// glyph (0xA0, the no-break space, an empty one); DEL, the control codes
// 0x80 to 0x9F and codes past 0xFF have none and get empty lists.
TEST(FontListsTest, GlyphsForLatinOneOnly) {
  TGLRecorder recorder;
  CreateFontDisplayLists(16, 0x7F, 0x102);
  EXPECT_EQ(recorder.CallsTo("glNewList").size(), 0x102u - 0x7F);
  EXPECT_EQ(recorder.CallsTo("glBitmap").size(), 0x100u - 0xA0);
}

}  // namespace
}  // namespace vanu
