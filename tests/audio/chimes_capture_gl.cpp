// The example project examples/chimes.yaml captured headless by vanu-tool:
// its sound track checked sample by sample against what the synthesiser's
// rules give. The capture runs the game in a separate process (it draws
// with OpenGL) on the virtual clock at 60 frames per second.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/run_process.h"

namespace vanu {
namespace {

namespace fs = std::filesystem;

const std::string Tool = VANU_BINARY_DIR "/vanu-tool";
const std::string Chimes = VANU_BINARY_DIR "/examples/chimes.dat";

constexpr int32_t FramesCaptured = 150;  // 2.5 s
constexpr int32_t SoundFrames = FramesCaptured * 735;

// Output frames are mix frames plus the 2205 frames of silence the device's
// ring plays before its first refill.
constexpr int32_t RingLatency = 2205;
// The beep of OnBegin is queued before the first frame and starts at its
// FlushNotes, after the first 735 frames were mixed. The mixer's volumes are
// zero until the first control tick (mix frame 882), so it sounds from there
// until the tick that finds its 0.25 s up: the fourteenth (mix frame 12348).
constexpr int32_t BeepStart = RingLatency + 882;
constexpr int32_t BeepEnd = RingLatency + 14 * 882;
// The first hat (timer at 0.3 s) comes after a gap of silence.
constexpr int32_t GapEnd = 15400;
// From 1.8 s on every voice has ended (the last pluck starts at 1.2 s and
// lasts 0.5 s): only channel 0's echo sounds.
constexpr int32_t EchoOnly = 79380;
constexpr int32_t EchoRepeat = 11068;  // DelayTime 64/255 of 88200 frames

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

uint32_t LittleEndian(const std::vector<uint8_t>& bytes, size_t at, int32_t size) {
  uint32_t value = 0;
  for (int32_t i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + size_t(i)];
  return value;
}

// The sound of one capture, left and right apart.
struct TTrack {
  std::vector<int16_t> Left, Right;
};

class ChimesCapture : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(fs::exists(Chimes)) << Chimes << " is built with the examples";
    Dir = testing::TempDir() + "/chimes_capture_" + std::to_string(getpid());
    fs::remove_all(Dir);
    const test::TProcess capture = test::RunWindowedProcess(Tool + " capture " + Chimes + " --frames " +
                                        std::to_string(FramesCaptured) + " -o " + Dir);
    ASSERT_EQ(capture.Status, 0) << capture.Output;
    ASSERT_NE(capture.Output.find("wrote " + Dir + "/sound.wav"), std::string::npos) << capture.Output;
    Wav = ReadBytes(Dir + "/sound.wav");
    ASSERT_GE(Wav.size(), 44u);
    for (size_t i = 44; i + 3 < Wav.size(); i += 4) {
      Track.Left.push_back(int16_t(LittleEndian(Wav, i, 2)));
      Track.Right.push_back(int16_t(LittleEndian(Wav, i + 2, 2)));
    }
  }
  static void TearDownTestSuite() { fs::remove_all(Dir); }

  static int32_t Peak(const std::vector<int16_t>& samples, int32_t from, int32_t to) {
    int32_t peak = 0;
    for (int32_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int32_t(samples[size_t(i)])));
    return peak;
  }

  static inline std::string Dir;
  static inline std::vector<uint8_t> Wav;
  static inline TTrack Track;
};

TEST_F(ChimesCapture, IsSixteenBitStereoAt44100ForTheWholeRun) {
  ASSERT_EQ(Wav.size(), 44u + 4u * SoundFrames);
  EXPECT_EQ(std::string(Wav.begin(), Wav.begin() + 4), "RIFF");
  EXPECT_EQ(LittleEndian(Wav, 22, 2), 2u);        // channels
  EXPECT_EQ(LittleEndian(Wav, 24, 4), 44100u);    // frames per second
  EXPECT_EQ(LittleEndian(Wav, 34, 2), 16u);       // bits per sample
  EXPECT_EQ(LittleEndian(Wav, 40, 4), 4u * SoundFrames);
}

// The default square at note 69 on channel 1 (volume 0.5, centred):
// ±32768 · 16/64 · 256 · 45/64 · 31/64 / 256 = ±2790 on both sides, starting
// high (phase 0 is not below the threshold), two edges a period at 440 Hz.
TEST_F(ChimesCapture, LatencyThenTheBeepThenSilence) {
  ASSERT_EQ(Track.Left.size(), size_t(SoundFrames));
  for (int32_t i = 0; i < BeepStart; ++i) {
    ASSERT_EQ(Track.Left[size_t(i)], 0) << "frame " << i;
    ASSERT_EQ(Track.Right[size_t(i)], 0) << "frame " << i;
  }
  EXPECT_EQ(Track.Left[BeepStart], 2790);
  int32_t edges = 0;
  for (int32_t i = BeepStart; i < BeepEnd; ++i) {
    ASSERT_EQ(std::abs(Track.Left[size_t(i)]), 2790) << "frame " << i;
    ASSERT_EQ(Track.Right[size_t(i)], Track.Left[size_t(i)]) << "frame " << i;
    edges += i > BeepStart && Track.Left[size_t(i)] != Track.Left[size_t(i) - 1];
  }
  EXPECT_NEAR(edges, 2.0 * 440 * (BeepEnd - BeepStart) / 44100, 1.0);
  EXPECT_EQ(Peak(Track.Left, BeepEnd, GapEnd), 0);
  EXPECT_EQ(Peak(Track.Right, BeepEnd, GapEnd), 0);
  EXPECT_GT(Peak(Track.Left, GapEnd, EchoOnly), 0);
}

// After the last voice the echo of channel 0 goes on, each repeat a quarter
// as loud, louder on the left where the pluck is panned (0.35).
TEST_F(ChimesCapture, EchoOutlivesTheLastVoice) {
  int32_t previous = Peak(Track.Left, EchoOnly - EchoRepeat, EchoOnly);
  for (int32_t from = EchoOnly; from + EchoRepeat <= SoundFrames; from += EchoRepeat) {
    const int32_t left = Peak(Track.Left, from, from + EchoRepeat);
    const int32_t right = Peak(Track.Right, from, from + EchoRepeat);
    EXPECT_GT(left, 0) << "frame " << from;
    EXPECT_LT(left, previous) << "frame " << from;
    EXPECT_GT(left, right) << "frame " << from;
    previous = left;
  }
}

// The same project and options give the same bytes; --wav names the file.
TEST_F(ChimesCapture, RepeatsExactly) {
  const std::string again = Dir + "/again.wav";
  const test::TProcess capture = test::RunWindowedProcess(Tool + " capture " + Chimes + " --frames " +
                                      std::to_string(FramesCaptured) + " --wav " + again + " -o " +
                                      Dir + "/again");
  ASSERT_EQ(capture.Status, 0) << capture.Output;
  EXPECT_FALSE(fs::exists(Dir + "/again/sound.wav"));
  EXPECT_TRUE(ReadBytes(again) == Wav);
}

}  // namespace
}  // namespace vanu
