// The demo packed as a Windows game (vanu-tool pack --target windows) and
// played under Wine, headless with scripted keys, against the Linux player
// playing the same keys: the same frames and the same sound. Runs once the
// Windows build exists (`make windows`: win32/ inside this build).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/headless.h"
#include "support/picture_compare.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace vanu {
namespace {

namespace fs = std::filesystem;

const std::string Build = VANU_BINARY_DIR;
const std::string WindowsPlayer = Build + "/win32/vanu-stripped.exe";

// Space starts a game on frame 10; the paddle goes left, then right.
const char* const Keys =
    "10-11 down Space\n"
    "20-79 down Left\n"
    "80-139 down Right\n";
const char* const Frames = " --frames=150 --save=9,20,79,139";

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Gold: the title ("STAR CATCHER"), shown until a game starts.
int GoldPixels(const std::string& png) {
  int32_t width = 0, height = 0;
  const std::vector<uint8_t> rgba = test::ReadPngFile(png, width, height);
  int gold = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) gold += rgba[i] > 200 && rgba[i + 1] > 150 && rgba[i + 2] < 120;
  return gold;
}

TEST(WindowsGame, ThePackedDemoPlaysUnderWineAsOnLinux) {
  if (!fs::exists(WindowsPlayer)) GTEST_SKIP() << WindowsPlayer << " is not built (make windows)";
  const std::string dir = test::MakeTempDir("windows-demo");
  std::ofstream(dir + "/keys.txt") << Keys;
  const test::TProcess pack = test::RunProcess(Build + "/vanu-tool pack " + Build + "/examples/demo.dat --target windows -o " +
                                               dir + "/demo.exe");
  ASSERT_EQ(pack.Status, 0) << pack.Output;
  EXPECT_LE(fs::file_size(dir + "/demo.exe"), 2u << 20);  // a download of at most 2 MiB

  // The packed game finds its project in itself; Wine runs it in the Windows build's prefix.
  const std::string run = " --keys=" + dir + "/keys.txt" + Frames;
  const test::TProcess windows = test::RunWindowedProcess(
      "cd " + dir + " && " + VANU_SOURCE_DIR + "/scripts/wine-run.sh " + Build + "/win32/wine-prefix demo.exe " +
      "--capture=windows --wav=windows.wav" + run);
  ASSERT_EQ(windows.Status, 0) << windows.Output;
  const test::TProcess onLinux = test::RunWindowedProcess(Build + "/vanu " + Build + "/examples/demo.dat --capture=" +
                                                        dir + "/linux --wav=" + dir + "/linux.wav" + run);
  ASSERT_EQ(onLinux.Status, 0) << onLinux.Output;

  EXPECT_GT(GoldPixels(HeadlessFramePath(dir + "/windows", 9)), 1000);
  EXPECT_EQ(GoldPixels(HeadlessFramePath(dir + "/windows", 20)), 0);
  for (int frame : {9, 20, 79, 139}) {
    const std::string shot = HeadlessFramePath(dir + "/windows", frame);
    int32_t width = 0, height = 0;
    const std::vector<uint8_t> rgba = test::ReadPngFile(shot, width, height);
    EXPECT_EQ(test::ComparePicture(HeadlessFramePath(dir + "/linux", frame), "windows-demo-" + std::to_string(frame),
                                   width, height, rgba, 2),
              "");
  }
  const std::string sound = FileBytes(dir + "/windows.wav");
  EXPECT_GT(sound.size(), 44u + 150u * 44100 / 60 * 4 - 8);
  EXPECT_TRUE(sound == FileBytes(dir + "/linux.wav"));
}

}  // namespace
}  // namespace vanu
