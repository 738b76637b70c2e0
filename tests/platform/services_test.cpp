/*
 * Tests the platform services that need no window: reading whole files, locating the executable,
 * making directories, writing PNGs, the clock and its virtual mode, and the screen mode table.
 * Test files go under VANU_BINARY_DIR through TempPath. The clock test switches the virtual clock
 * on and back off before it uses the real clock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/screen_modes.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/png_file.h"
#include "support/picture_compare.h"

namespace vanu {
namespace {

// Joins the build directory and a name with '/', so "platform-read.bin" becomes VANU_BINARY_DIR
// followed by "/platform-read.bin".
std::string TempPath(const char* name) { return std::string(VANU_BINARY_DIR) + "/" + name; }

TEST(FilesTest, ReadFileBytes) {
  const std::string path = TempPath("platform-read.bin");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  const uint8_t bytes[] = {0, 1, 2, 255, 0};
  std::fwrite(bytes, 1, sizeof bytes, file);
  std::fclose(file);

  // Starts non-empty to show that a read replaces the contents rather than appending to them; a
  // failed read leaves the vector empty.
  std::vector<uint8_t> contents = {9};
  std::string why;
  EXPECT_TRUE(ReadFileBytes(path, contents, why));
  EXPECT_THAT(contents, testing::ElementsAre(0, 1, 2, 255, 0));
  EXPECT_FALSE(ReadFileBytes(TempPath("platform-missing.bin"), contents, why));
  EXPECT_TRUE(contents.empty());
  // A directory fails with its own reason text in why.
  EXPECT_FALSE(ReadFileBytes(VANU_BINARY_DIR, contents, why));  // a directory
  EXPECT_EQ(why, "is a directory, not a file");
}

TEST(FilesTest, ExecutableDirectory) {
  const std::filesystem::path program = ExecutablePath();
  EXPECT_EQ(program.stem(), "test_platform");  // test_platform.exe on Windows
  const std::string beside = ExecutableDirectoryPath("vanu.dat");
  EXPECT_EQ(beside, (program.parent_path() / "vanu.dat").string());

  std::vector<uint8_t> contents;
  std::string why;
  // Reading the test program's own file shows the path names a real file of over 1000 bytes.
  EXPECT_TRUE(ReadFileBytes(ExecutableDirectoryPath(program.filename().string().c_str()), contents, why));
  EXPECT_GT(contents.size(), 1000u);
}

// Missing parents are made and an existing directory is fine; a file in the
// way is refused with the system's reason.
TEST(FilesTest, CreateDirectories) {
  const std::string top = TempPath("platform-dirs");
  std::filesystem::remove_all(top);
  std::string why;
  // Runs twice: the second call finds the directories already there and still succeeds.
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(CreateDirectories(top + "/a/b", why)) << why;
  EXPECT_TRUE(std::filesystem::is_directory(top + "/a/b"));
  std::FILE* file = std::fopen((top + "/file").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  // A path through a regular file must fail and leave a non-empty reason.
  EXPECT_FALSE(CreateDirectories(top + "/file/c", why));
  EXPECT_FALSE(why.empty());
  std::filesystem::remove_all(top);
}

TEST(PngTest, WrittenPixelsReadBack) {
  const std::string path = TempPath("platform-write.png");
  // The last two pixels have alpha 128 and 4, so the round trip must keep partial alpha unchanged.
  const uint8_t rgba[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 1, 2, 3, 4};
  ASSERT_TRUE(WritePng(path.c_str(), 2, 2, rgba));

  int32_t width = 0, height = 0;
  const std::vector<uint8_t> back = test::ReadPngFile(path, width, height);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 2);
  EXPECT_THAT(back, testing::ElementsAreArray(rgba));

  EXPECT_FALSE(WritePng((TempPath("no-such-dir") + "/x.png").c_str(), 2, 2, rgba));
  // A zero width is refused.
  EXPECT_FALSE(WritePng(path.c_str(), 0, 2, rgba));
}

TEST(ClockTest, VirtualClockMovesOnlyWhenAdvanced) {
  // The virtual clock starts at 0 and moves only through AdvanceVirtualClock.
  UseVirtualClock(true);
  EXPECT_EQ(GetTime(), 0.0f);
  AdvanceVirtualClock(0.25);
  AdvanceVirtualClock(1.0 / 60.0);
  EXPECT_FLOAT_EQ(GetTime(), static_cast<float>(0.25 + 1.0 / 60.0));
  const auto before = std::chrono::steady_clock::now();
  SleepMilliseconds(2000);  // does not wait on a virtual clock
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
  UseVirtualClock(false);

  // Back on the real clock, StartClock sets the zero point; a 20 ms sleep must read at least 0.019
  // s and less than 1 s.
  StartClock();
  SleepMilliseconds(20);
  const float elapsed = GetTime();
  EXPECT_GE(elapsed, 0.019f);
  EXPECT_LT(elapsed, 1.0f);
}

TEST(ScreenModesTest, TableAndFallback) {
  // Index 0 is the desktop entry, with width -1. An index past the table (6) or below zero (-1)
  // falls back to 800x600.
  EXPECT_EQ(ScreenModeAt(0).Width, -1);
  EXPECT_EQ(ScreenModeAt(3).Width, 1024);
  EXPECT_EQ(ScreenModeAt(3).Height, 768);
  EXPECT_EQ(ScreenModeAt(5).Height, 1024);
  EXPECT_EQ(ScreenModeAt(6).Width, 800);
  EXPECT_EQ(ScreenModeAt(-1).Height, 600);
}

}  // namespace
}  // namespace vanu
