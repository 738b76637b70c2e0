// The demo played headless with scripted keys (vanu-tool capture --keys):
// Space starts a game and the arrows move the paddle, seen in the frames and
// heard in the sound, against the same run without keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio/synth_limits.h"
#include "runtime/headless.h"
#include "support/picture_compare.h"
#include "support/run_process.h"

namespace vanu {
namespace {

namespace fs = std::filesystem;

// Frames at 60 a second: Space on frame 10, then Left for a second, then
// Right for a second.
const char* const Keys =
    "# start a game, steer left, then right\n"
    "10-11 down Space\n"
    "20-79 down Left\n"
    "80-139 down Right   # the paddle ends on the right\n";
constexpr int Frames = 300;  // the first gem reaches the paddle's row after about 4 seconds

struct TFrame {
  int32_t Width = 0, Height = 0;
  std::vector<uint8_t> Rgba;
  // Pixels of the band of rows [top, bottom) that `is` picks: how many, and
  // their mean column.
  template <class Pick>
  std::pair<int, double> Count(int32_t top, int32_t bottom, Pick is) const {
    int count = 0;
    double columns = 0;
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = 0; x < Width; ++x) {
        const uint8_t* p = &Rgba[(static_cast<size_t>(y) * Width + x) * 4];
        if (is(p[0], p[1], p[2])) ++count, columns += x;
      }
    return {count, count ? columns / count : -1};
  }
};

TFrame ReadFrame(const std::string& dir, int frame) {
  TFrame read;
  read.Rgba = test::ReadPngFile(HeadlessFramePath(dir, frame), read.Width, read.Height);
  return read;
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool Gold(int r, int g, int b) { return r > 200 && g > 150 && b < 120; }
bool PaddleBlue(int r, int g, int b) { return b > 180 && b > r + 60 && b >= g; }

TEST(DemoKeys, SpaceStartsAGameAndTheArrowsMoveThePaddle) {
  const std::string dir = testing::TempDir() + "vanu-demo-keys-" + std::to_string(getpid());
  fs::create_directories(dir);
  std::ofstream(dir + "/keys.txt") << Keys;
  const std::string capture = std::string(VANU_BINARY_DIR) + "/vanu-tool capture " + VANU_BINARY_DIR +
                              "/examples/demo.dat --frames " + std::to_string(Frames) + " --save 9,20,79,139";
  const test::TProcess played = test::RunWindowedProcess(capture + " --keys " + dir + "/keys.txt -o " + dir + "/keys");
  ASSERT_EQ(played.Status, 0) << played.Output;
  const test::TProcess plain = test::RunWindowedProcess(capture + " -o " + dir + "/plain");
  ASSERT_EQ(plain.Status, 0) << plain.Output;

  // Nothing pressed yet: the same picture.
  EXPECT_TRUE(FileBytes(HeadlessFramePath(dir + "/keys", 9)) == FileBytes(HeadlessFramePath(dir + "/plain", 9)));
  // Frame 20: the title ("STAR CATCHER", gold) is gone once Space was down;
  // no gem falls yet.
  const TFrame title = ReadFrame(dir + "/plain", 20), playing = ReadFrame(dir + "/keys", 20);
  ASSERT_EQ(playing.Width, 800);
  EXPECT_GT(title.Count(150, 250, Gold).first, 1000);
  EXPECT_EQ(playing.Count(150, 250, Gold).first, 0);
  // The paddle (blue, near the bottom) went left, then right.
  const auto left = ReadFrame(dir + "/keys", 79).Count(500, 600, PaddleBlue);
  const auto right = ReadFrame(dir + "/keys", 139).Count(500, 600, PaddleBlue);
  EXPECT_GT(left.first, 2000);
  EXPECT_LT(left.second, 150);
  EXPECT_GT(right.first, 2000);
  EXPECT_GT(right.second, 650);
  // The sound is the same up to the frame Space was pressed in, and then
  // not: the attract mode catches the first gem, the steered paddle does not.
  const std::string keysSound = FileBytes(dir + "/keys/sound.wav"), plainSound = FileBytes(dir + "/plain/sound.wav");
  ASSERT_EQ(keysSound.size(), plainSound.size());
  const size_t before = 44 + size_t(11) * OutputRate / 60 * 4;
  EXPECT_EQ(keysSound.compare(0, before, plainSound, 0, before), 0);
  EXPECT_FALSE(keysSound == plainSound);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vanu
