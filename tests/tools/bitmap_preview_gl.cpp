// vanu-tool bitmap, run as a separate process of the built tool.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/tool_test_support.h"

#include "support/run_process.h"

namespace vanu {
namespace {

namespace fs = std::filesystem;

// The built tool, run as a separate program; its folder is fixed when the tests are compiled.
const std::string Tool = VANU_BINARY_DIR "/vanu-tool";

// The lower half of the first bitmap is red; the second is 16 x 32.
const char* const BitmapsText = R"(
Application:
  Content:
    - Bitmap:
        Name: Half
        Producers: [BitmapRect: {Color: [1, 0, 0, 1], Rect: [-1, -1, 1, 0]}]
    - LogicalGroup:
        Commands: [Bitmap: {Width: 0, Height: 1}]
)";

// Appends rather than replaces, so after several runs in one test a failure message shows the text
// of every run so far.
int RunTool(const std::string& arguments, std::string& output) {
  const test::TProcess run = test::RunProcess(Tool + " " + arguments);
  output += run.Output;
  return run.Status;
}

// Rgba holds Width * Height pixels of 4 bytes each, and is empty after a failed read.
struct TPng {
  uint32_t Width = 0, Height = 0;
  std::vector<uint8_t> Rgba;  // top row first
};

// On any read failure this returns an empty TPng with zero size, which the callers' size checks
// then catch.
TPng ReadPng(const std::string& path) {
  TPng png;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return png;
  // Asking for RGBA makes every pixel four bytes whatever the file's own format, so PNG_IMAGE_SIZE
  // gives width * height * 4.
  image.format = PNG_FORMAT_RGBA;
  png.Rgba.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 lets libpng pack the rows with no padding, top row first.
  if (!png_image_finish_read(&image, nullptr, png.Rgba.data(), 0, nullptr)) return {};
  png.Width = image.width;
  png.Height = image.height;
  return png;
}

TEST(BitmapPreview, WritesNamedAndAllBitmapsAsPng) {
  const std::string dir = test::MakeTempDir("bitmap-preview");
  const std::string text = dir + "/game.yaml";
  std::ofstream(text) << BitmapsText;
  std::string output;
  // The checks below expect 64 x 64 for Half, whose text gives it no size.
  ASSERT_EQ(RunTool("bitmap " + text + " Half -o " + dir + "/half.png", output), 0) << output;
  const TPng half = ReadPng(dir + "/half.png");
  ASSERT_EQ(half.Width, 64u);
  ASSERT_EQ(half.Height, 64u);
  const uint8_t* top = &half.Rgba[0];
  // 63 * 64 * 4 = 16128 is the offset of the first pixel of row 63, the picture's last row, at
  // four bytes a pixel.
  const uint8_t* bottom = &half.Rgba[63 * 64 * 4];
  // Red plus alpha being 0 means the top-left pixel is transparent: the rect fills y from -1 to 0,
  // the bitmap's first rows, which land at the picture's bottom.
  EXPECT_EQ(top[0] + top[3], 0) << "the picture's top row is the bitmap's last";
  EXPECT_EQ(bottom[0], 255);
  EXPECT_EQ(bottom[3], 255);

  // A block has no names but those of referenced components: --all numbers
  // the others.
  ASSERT_EQ(RunTool("build " + text + " -o " + dir + "/game.dat", output), 0) << output;
  // The built block keeps no names, so --all writes every bitmap into the -o folder as
  // bitmap_1.png, bitmap_2.png and so on.
  ASSERT_EQ(RunTool("bitmap " + dir + "/game.dat --all -o " + dir + "/all", output), 0) << output;
  // The first numbered file must equal the named export pixel for pixel, so building the block
  // keeps Half's picture.
  EXPECT_EQ(ReadPng(dir + "/all/bitmap_1.png").Rgba, half.Rgba);
  EXPECT_EQ(ReadPng(dir + "/all/bitmap_2.png").Height, 32u);
}

// No game runs in the tool: producers that act on one are left out, and the
// picture is what the others make.
TEST(BitmapPreview, ProducersThatNeedAGameAreLeftOut) {
  // The check on the top-left pixel shows that the game-bound producers were skipped without
  // failing the run or spoiling the rect's colour.
  const std::string dir = test::MakeTempDir("bitmap-preview-game");
  std::ofstream(dir + "/game.yaml") << R"(
Application:
  Content:
    - Model: {Name: M}
    - Sound: {Name: S}
    - AppState: {Name: St}
    - Bitmap:
        Name: Red
        Producers:
          - BitmapRect: {Color: [1, 0, 0, 1], Rect: [-1, -1, 1, 1]}
          - SpawnModel: {Model: M}
          - RemoveAllModels: {}
          - PlaySound: {Sound: S}
          - SetAppState: {State: St}
          - DefineCollision: {}
          - KeyPress: {Keys: A}
          - Timer: {Interval: 0.1}
          - RenderText: {Text: hi}
          - Repeat: {Count: 2, OnPass: [Timer: {Interval: 0.1}]}
)";
  std::string output;
  ASSERT_EQ(RunTool("bitmap " + dir + "/game.yaml Red -o " + dir + "/red.png", output), 0) << output;
  const TPng red = ReadPng(dir + "/red.png");
  ASSERT_EQ(red.Width, 64u);
  // Rect [-1, -1, 1, 1] covers the whole bitmap, so pixel 0 must be opaque red: red 255, green 0,
  // alpha 255.
  EXPECT_EQ(red.Rgba[0], 255);
  EXPECT_EQ(red.Rgba[1], 0);
  EXPECT_EQ(red.Rgba[3], 255);
}

TEST(BitmapPreview, MistakesEndWithAMessage) {
  const std::string dir = test::MakeTempDir("bitmap-preview-errors");
  const std::string text = dir + "/game.yaml";
  std::ofstream(text) << BitmapsText;
  struct TCase {
    std::string Arguments;
    int Status;
    const char* Message;
  };
  // Exit status 1 for a name or file that cannot be found, 2 for arguments in a wrong combination;
  // each case also looks for part of its message.
  const TCase cases[] = {
      {"bitmap " + text + " Whole -o x.png", 1, "no bitmap is named 'Whole'"},
      {"bitmap " + text + " -o x.png", 2, "name one bitmap, or give --all"},
      {"bitmap " + text + " Half --all -o x", 2, "name one bitmap, or give --all"},
      {"bitmap " + dir + "/missing.dat Half -o x.png", 1, "cannot read the file"},
  };
  for (const TCase& c : cases) {
    // A fresh string for each case, so the message search sees only that run's text.
    std::string output;
    EXPECT_EQ(RunTool(c.Arguments, output), c.Status) << c.Arguments;
    EXPECT_NE(output.find(c.Message), std::string::npos) << output;
  }
}

}  // namespace
}  // namespace vanu
