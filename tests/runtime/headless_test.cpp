/*
 * Checks how a headless capture run is set up and how its files are written. TakeHeadlessArguments
 * takes its own options out of the argument list and fills a THeadlessRun. It returns false when
 * no capture option is given, and on any bad value it exits with status 1 and one message. Key
 * scripts are read and checked during that call. The PNG, WAV and GIF writers are then run under a
 * 4 KiB file-size limit, to show that a failed write leaves the old file alone.
 */
#include "runtime/headless.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "audio/wav_file.h"
#include "platform/gif_file.h"
#include "platform/png_file.h"
#include "support/temp_dir.h"

namespace vanu {
namespace {

using testing::ElementsAre;

TEST(TakeHeadlessArguments, TakesItsOptionsAndLeavesTheRest) {
  std::vector<std::string> args = {"vanu", "-s", "--capture=out", "game.dat",
                                   "--frames=10", "--fps=30", "--save=0,9", "/w"};
  THeadlessRun run;
  EXPECT_TRUE(TakeHeadlessArguments(args, run));
  // The remaining arguments keep their order, so the player's own switch reading still sees them.
  EXPECT_THAT(args, ElementsAre("vanu", "-s", "game.dat", "/w"));
  EXPECT_EQ(run.OutputDir, "out");
  EXPECT_EQ(run.Frames, 10);
  EXPECT_EQ(run.FramesPerSecond, 30.0f);
  EXPECT_THAT(run.SavedFrames, ElementsAre(0, 9));
}

TEST(TakeHeadlessArguments, DefaultsSaveTheLastFrame) {
  std::vector<std::string> args = {"vanu", "--capture=shots", "--frames=3"};
  THeadlessRun run;
  EXPECT_TRUE(TakeHeadlessArguments(args, run));
  // Without --save, only the last frame is saved: with 3 frames that is frame 2. Without --fps,
  // the rate is 60.
  EXPECT_THAT(run.SavedFrames, ElementsAre(2));
  EXPECT_EQ(run.FramesPerSecond, 60.0f);
}

TEST(TakeHeadlessArguments, WithoutCaptureEverythingStays) {
  // "--fullscreen" still reaches the switches; so does an unknown option.
  std::vector<std::string> args = {"vanu", "--fullscreen", "--other=1", "game.dat"};
  const std::vector<std::string> before = args;
  THeadlessRun run;
  // Without --capture, nothing is taken, not even options that look like this reader's.
  EXPECT_FALSE(TakeHeadlessArguments(args, run));
  EXPECT_EQ(args, before);
}

TEST(TakeHeadlessArgumentsDeathTest, MalformedOptionsEndWithOneMessage) {
  struct Case {
    std::vector<std::string> Args;
    const char* Message;
  };
  const Case cases[] = {
      {{"vanu", "--capture="}, "bad option --capture=: expected a directory"},
      {{"vanu", "--capture=d", "--frames=0"}, "bad option --frames=0: expected a frame count"},
      {{"vanu", "--capture=d", "--frames=12x"}, "bad option --frames=12x"},
      {{"vanu", "--capture=d", "--fps=-5"}, "bad option --fps=-5"},
      {{"vanu", "--capture=d", "--fps=inf"}, "bad option --fps=inf"},
      // Five frames of an hour each would hold hours of sound.
      {{"vanu", "--capture=d", "--fps=0.0003"}, "bad option --fps=0.0003: expected frames per second from 1"},
      {{"vanu", "--capture=d", "--save=1,,2"}, "bad option --save=1,,2"},
      {{"vanu", "--capture=d", "--save=-1"}, "bad option --save=-1"},
      {{"vanu", "--capture=d", "--frames=5", "--save=5"}, "frame 5 is never reached in a run of 5 frames"},
      {{"vanu", "--frames=5"}, "need --capture=DIR"},
      {{"vanu", "--capture=d", "--gif="}, "bad option --gif=: expected a file name"},
      {{"vanu", "--capture=d", "--keys="}, "bad option --keys=: expected a key script file"},
      {{"vanu", "--capture=d", "--keys=/no/such/keys.txt"}, "the key script /no/such/keys.txt does not exist"},
      {{"vanu", "--keys=/no/such/keys.txt"}, "the key script /no/such/keys.txt does not exist"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.Args;
    THeadlessRun run;
    // EXPECT_EXIT searches stderr with the message as a regular expression, so each case needs
    // only a fragment of the full text.
    EXPECT_EXIT(TakeHeadlessArguments(args, run), testing::ExitedWithCode(1), c.Message) << args.back();
  }
}

// A script is read whole before the game starts: its first bad line, or its
// size, is the one message.
TEST(TakeHeadlessArgumentsDeathTest, KeyScriptsAreCheckedBeforeTheRun) {
  const std::string dir = test::MakeTempDir("key-scripts");
  const std::string bad = dir + "/bad-keys.txt", huge = dir + "/huge-keys.txt", good = dir + "/keys.txt";
  std::ofstream(bad) << "10 down Space\n# Shift is no key here\n12 down Shfit\n";
  // One byte over MaxKeyScriptBytes, so the size check fails before any line is parsed.
  std::ofstream(huge) << std::string(MaxKeyScriptBytes + 1, '#');
  std::ofstream(good) << "10 down Space\n";
  for (const auto& [file, message] : {std::pair{bad, bad + ":3: unknown key 'Shfit'"},
                                      std::pair{huge, std::string("is 1048577 bytes, more than the 1 MiB")}}) {
    std::vector<std::string> args = {"vanu", "--capture=d", "--keys=" + file};
    THeadlessRun run;
    EXPECT_EXIT(TakeHeadlessArguments(args, run), testing::ExitedWithCode(1), message);
  }
  std::vector<std::string> args = {"vanu", "--capture=d", "--keys=" + good};
  THeadlessRun run;
  // A good script's lines go into run.Input, here one change at frame 10.
  EXPECT_TRUE(TakeHeadlessArguments(args, run));
  ASSERT_EQ(run.Input.size(), 1u);
  EXPECT_EQ(run.Input[0].Frame, 10);
}

std::string ReadAll(const std::filesystem::path& path) {
  std::stringstream text;
  // Binary mode, so the file's bytes come back exactly as written.
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

// Each file a run writes, on a disk that takes only 4 KiB more per file:
// the write fails with the system's reason and one message of ours (libpng
// prints nothing), the file named keeps what it held, and no other file is
// left beside it.
TEST(HeadlessOutputs, AFailedWriteKeepsTheOldFileAndLeavesNoOther) {
  namespace fs = std::filesystem;
  const fs::path dir = test::MakeTempDir("headless-outputs");
  fs::create_directories(dir);
  std::vector<uint8_t> noise(128 * 128 * 4);
  uint32_t seed = 1;
  // A fixed seed gives the same bytes on every run, and noise keeps the encoded image above 4096
  // bytes, as the later size check confirms.
  for (uint8_t& byte : noise) byte = uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
  // 20000 two-byte samples is 40000 bytes of data, far past the limit.
  const std::vector<int16_t> sound(20000, 1234);
  struct TWriter {
    const char* Name;
    std::function<std::string(const std::string& path)> Write;  // the error, empty when written
  };
  const TWriter writers[] = {
      {"png.png",
       [&](const std::string& path) {
         std::string error;
         return WritePng(path, 128, 128, noise.data(), &error) ? "" : error;
       }},
      {"sound.wav",
       [&](const std::string& path) {
         std::string error;
         return WriteWav(path, sound, &error) ? "" : error;
       }},
      {"run.gif",
       [&](const std::string& path) {
         TGifWriter gif;
         bool written = gif.Open(path, 128, 128, 5);
         for (int frame = 0; written && frame < 4; ++frame) written = gif.AddFrame(noise.data());
         // Close runs even after a failed frame, and its result is combined with the earlier one.
         written = gif.Close() && written;
         return written ? std::string() : gif.Error();
       }},
  };
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  // Only the soft limit is lowered to 4096 bytes; the hard limit stays, so the old soft limit can
  // be restored without privileges.
  const rlimit small = {4096, before.rlim_max};
  // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG ("File too large") instead of
  // killing the process.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  for (const TWriter& writer : writers) {
    SCOPED_TRACE(writer.Name);
    const fs::path path = dir / writer.Name;
    // Known old contents, so the test can show that a failed write leaves the named file
    // untouched.
    std::ofstream(path) << "old";
    testing::internal::CaptureStderr();
    // The limit covers only the write itself, so gtest's own output is not cut short.
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string error = writer.Write(path.string());
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), "old");
    // Exactly one entry in the directory: no temporary or partial file was left beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove(path);
    EXPECT_EQ(writer.Write(path.string()), "");  // with room, the same write succeeds
    EXPECT_GT(fs::file_size(path), 4096u);
    fs::remove(path);
  }
  std::signal(SIGXFSZ, oldHandler);
}

TEST(HeadlessFramePath, NumbersFramesWithFiveDigits) {
  // The number is padded to five digits but never cut, and a trailing slash on the directory is
  // not doubled.
  EXPECT_EQ(HeadlessFramePath("shots", 7), "shots/frame_00007.png");
  EXPECT_EQ(HeadlessFramePath("shots/", 123456), "shots/frame_123456.png");
}

}  // namespace
}  // namespace vanu
