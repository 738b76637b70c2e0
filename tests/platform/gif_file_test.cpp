/*
 * Tests the GIF writer by writing frames and reading the file back with giflib. The read checks
 * the size after scaling, the frame count, one pixel's colour through the palette, and the frame
 * delay. The failure cases check that Open, AddFrame or Close returns false and leaves a message
 * in Error.
 */
#include "platform/gif_file.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vanu {
namespace {

std::string TempPath(const char* name) {
  // The process id keeps concurrent test runs from sharing a file.
  return testing::TempDir() + "vanu-gif-" + std::to_string(getpid()) + "-" + name;
}

// A frame of one colour, top half `top`, bottom half `bottom`.
std::vector<uint8_t> TwoColours(int32_t width, int32_t height, uint8_t top, uint8_t bottom) {
  // Every byte starts at 255, so alpha stays opaque. Only red varies between the two halves; green
  // and blue are set to 0.
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 255);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
      p[0] = y < height / 2 ? top : bottom;
      p[1] = 0;
      p[2] = 0;
    }
  return rgba;
}

TEST(GifWriter, WritesEveryFrameScaledToFitAndReadsBack) {
  struct Case {
    int32_t Width, Height, Frames;
    int32_t OutWidth, OutHeight;
  };
  // Sizes shrink by whole factors. 1920 needs 3 to fit 640 wide, giving 640 x 360; 700 needs 2,
  // giving 350 x 20.
  const Case cases[] = {
      {64, 48, 3, 64, 48},        // small frames keep their size
      {1920, 1080, 2, 640, 360},  // a factor of 3 fits 640 x 480
      {700, 40, 1, 350, 20},      // width alone decides
  };
  for (const Case& c : cases) {
    const std::string path = TempPath("frames.gif");
    TGifWriter gif;
    ASSERT_TRUE(gif.Open(path, c.Width, c.Height, 5)) << gif.Error();
    for (int32_t i = 0; i < c.Frames; ++i)
      ASSERT_TRUE(gif.AddFrame(TwoColours(c.Width, c.Height, uint8_t(40 * i), 200).data()));
    ASSERT_TRUE(gif.Close()) << gif.Error();

    int error = 0;
    GifFileType* read = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(DGifSlurp(read), GIF_OK);
    EXPECT_EQ(read->SWidth, c.OutWidth);
    EXPECT_EQ(read->SHeight, c.OutHeight);
    ASSERT_EQ(read->ImageCount, c.Frames);
    // The last frame's bottom-left pixel keeps its colour through the palette.
    const SavedImage& last = read->SavedImages[c.Frames - 1];
    // GIF rows run top to bottom, so the first index of the last row is the bottom-left pixel. Its
    // red of 200 may shift by up to 8 through the palette.
    const GifByteType index = last.RasterBits[size_t(c.OutHeight - 1) * size_t(c.OutWidth)];
    EXPECT_NEAR(last.ImageDesc.ColorMap->Colors[index].Red, 200, 8);
    GraphicsControlBlock control{};
    // The delay is read from the first image's graphics control block and must equal the 5 passed
    // to Open.
    ASSERT_EQ(DGifSavedExtensionToGCB(read, 0, &control), GIF_OK);
    EXPECT_EQ(control.DelayTime, 5);
    DGifCloseFile(read, &error);
    std::remove(path.c_str());
  }
}

TEST(GifWriter, FilesThatCannotBeWrittenSaySo) {
  TGifWriter missingFolder;
  EXPECT_FALSE(missingFolder.Open(TempPath("none/x.gif"), 8, 8, 5));
  EXPECT_NE(missingFolder.Error().find("could not write the GIF"), std::string::npos);
  TGifWriter empty;
  EXPECT_FALSE(empty.Open(TempPath("empty.gif"), 0, 8, 5));
  // A full disk shows when the data is written or the file closed.
  TGifWriter full;
  ASSERT_TRUE(full.Open("/dev/full", 8, 8, 5));
  const std::vector<uint8_t> frame = TwoColours(8, 8, 0, 255);
  // A write error may show in AddFrame or in Close. && skips Close when AddFrame has already
  // failed, and either way written must be false.
  const bool written = full.AddFrame(frame.data()) && full.Close();
  EXPECT_FALSE(written);
  EXPECT_NE(full.Error().find("/dev/full"), std::string::npos);
}

}  // namespace
}  // namespace vanu
