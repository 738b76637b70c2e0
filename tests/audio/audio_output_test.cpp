#include "audio/audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "audio/audio_fixture.h"
#include "audio/wav_file.h"
#include "platform/audio_device.h"

namespace vanu {
namespace {

using AudioOutputTest = AudioTest;

// A file name of this process's own under the test's temporary directory.
std::string TempPath(const char* name) {
  return ::testing::TempDir() + std::to_string(getpid()) + "_" + name;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// The mixer's first `frames` frames for one default note, as 16-bit samples.
std::vector<int16_t> ReferenceSamples(const TVoice& sound, int32_t frames) {
  Synthesizer.Reset();
  EmitNote(&sound, 0, 69.0f, 0.0f, 1.0f);
  FlushNotes();
  const std::vector<int32_t> mix = MixFrames(frames, frames);
  std::vector<int16_t> samples(mix.size());
  ConvertTo16(mix.data(), samples.data(), frames);
  return samples;
}

TEST(ConvertTo16Test, DividesTowardZeroAndClips) {
  const int32_t mix[] = {8388352, 8388608, -8388608, -8388864, -300,
                         255,     256,     -256,     0,        -2147483647 - 1};
  const int16_t expected[] = {32767, 32767, -32768, -32768, -1, 0, 1, -1, 0, -32768};
  int16_t out[10] = {};
  ConvertTo16(mix, out, 5);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], expected[i]) << "mix value " << mix[i];
}

TEST(RingRegionsTest, SplitsAStretchThatRunsPastTheEnd) {
  struct Case {
    int32_t offset;
    int32_t bytes;
    TRingRegions expected;
  } cases[] = {
      {8000, 1220, {8000, 820, 400}},
      {0, 400, {0, 400, 0}},
      {8816, 4, {8816, 4, 0}},
      {4, 8816, {4, 8816, 0}},
  };
  for (const Case& c : cases) {
    const TRingRegions regions = RingRegions(c.offset, c.bytes);
    EXPECT_EQ(regions.FirstOffset, c.expected.FirstOffset) << c.offset << " + " << c.bytes;
    EXPECT_EQ(regions.FirstBytes, c.expected.FirstBytes) << c.offset << " + " << c.bytes;
    EXPECT_EQ(regions.SecondBytes, c.expected.SecondBytes) << c.offset << " + " << c.bytes;
  }
}

// Write position 8000, play cursor 400: 1220 bytes (305 frames) in two
// regions of 820 and 400 bytes, the mix in order across the wrap.
TEST_F(AudioOutputTest, WrappedRefillWritesTwoRegions) {
  const TVoice sound = DefaultSound();
  const std::vector<int16_t> reference = ReferenceSamples(sound, 305);

  Synthesizer.Reset();
  EmitNote(&sound, 0, 69.0f, 0.0f, 1.0f);
  FlushNotes();
  AudioOutput.WritePosition = 8000;
  EXPECT_EQ(RefillPass(400), 1220);
  EXPECT_EQ(AudioOutput.WritePosition, 400);

  const int16_t* ring = AudioOutput.Ring;
  EXPECT_EQ(std::memcmp(ring + 8000 / 2, reference.data(), 820), 0) << "first region";
  EXPECT_EQ(std::memcmp(ring, reference.data() + 820 / 2, 400), 0) << "second region";
  for (int32_t i = 400 / 2; i < 8000 / 2; ++i) ASSERT_EQ(ring[i], 0) << "untouched byte " << 2 * i;
}

TEST_F(AudioOutputTest, RefillWaitsForAtLeast44Frames) {
  struct Case {
    int32_t writePosition;
    int32_t playCursor;
    int32_t bytes;
  } cases[] = {
      {0, 172, 0},        // 43 frames
      {0, 176, 176},      // 44 frames
      {8000, 8000, 0},    // nothing played since the last pass
      {8800, 152, 0},     // 43 frames across the wrap
      {8800, 156, 176},   // 44 frames across the wrap
      {4, 0, 8816},       // all but one frame: 2204 frames
  };
  for (const Case& c : cases) {
    Synthesizer.Reset();
    AudioOutput.WritePosition = c.writePosition;
    EXPECT_EQ(RefillPass(c.playCursor), c.bytes) << c.writePosition << " to " << c.playCursor;
    EXPECT_EQ(Synthesizer.TickPosition, c.bytes / 4 % ControlTickFrames) << "frames mixed";
    EXPECT_EQ(AudioOutput.WritePosition, (c.writePosition + c.bytes) % OutputRingBytes);
  }
}

// Headless playback: the ring's 2205 frames of initial silence, then the
// mixer's output in order.
TEST_F(AudioOutputTest, RenderedFramesAreTheMixAfterTheRingsLatency) {
  const TVoice sound = DefaultSound();
  const int32_t mixed = 6000;
  const std::vector<int16_t> reference = ReferenceSamples(sound, mixed);

  Synthesizer.Reset();
  EmitNote(&sound, 0, 69.0f, 0.0f, 1.0f);
  FlushNotes();
  std::vector<int16_t> played(2 * size_t(OutputRingFrames + mixed));
  RenderAudioFrames(played.data(), 1000);  // calls of any size play one stream
  RenderAudioFrames(played.data() + 2000, OutputRingFrames + mixed - 1000);

  const auto heardFrom = played.begin() + 2 * OutputRingFrames;
  const std::vector<int16_t> silence(size_t(heardFrom - played.begin()), 0);
  EXPECT_EQ(std::vector<int16_t>(played.begin(), heardFrom), silence);
  EXPECT_EQ(std::vector<int16_t>(heardFrom, played.end()), reference);
}

TEST(WavFileTest, WritesA16BitStereoPcmFile) {
  const std::string path = TempPath("vanu_audio_test.wav");
  const int16_t samples[] = {1, -1, 32767, -32768, 0x1234, 0};
  ASSERT_TRUE(WriteWav(path.c_str(), samples));
  const std::vector<uint8_t> bytes = ReadFile(path);
  std::remove(path.c_str());

  const uint8_t expected[] = {
      'R', 'I', 'F', 'F', 48, 0, 0, 0, 'W', 'A', 'V', 'E',
      'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0,
      0x44, 0xAC, 0, 0,      // 44100 frames per second
      0x10, 0xB1, 2, 0,      // 176400 bytes per second
      4, 0, 16, 0,           // block alignment, bits per sample
      'd', 'a', 't', 'a', 12, 0, 0, 0,
      1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80, 0x34, 0x12, 0, 0,
  };
  EXPECT_EQ(bytes, std::vector<uint8_t>(std::begin(expected), std::end(expected)));
  EXPECT_FALSE(WriteWav("/nonexistent-directory/out.wav", samples));
}

#ifdef _WIN32
// waveOut keeps no record of what it plays: the device tap copies what it
// was handed. Written on the device's thread until StopAudioOutput.
std::vector<uint8_t> Handed;
void RecordHanded(uint8_t* stream, int32_t bytes) { Handed.insert(Handed.end(), stream, stream + bytes); }
#endif

// The device path end to end: what the device was given, as SDL's disk
// driver writes it to a file, or as the tap saw it.
TEST_F(AudioOutputTest, DevicePlaysTheMix) {
#ifdef _WIN32
  Handed.clear();
  SetAudioDeviceTap(RecordHanded);
#else
  const std::string path = TempPath("vanu_disk_audio.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
#endif
  const TVoice sound = DefaultSound();
  ASSERT_TRUE(StartAudioOutput());
  EmitNote(&sound, 0, 69.0f, 0.0f, 1.0f);
  FlushNotes();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const auto stopAsked = std::chrono::steady_clock::now();
  StopAudioOutput();
  const auto stopTook = std::chrono::steady_clock::now() - stopAsked;
#ifdef _WIN32
  SetAudioDeviceTap(nullptr);
  const std::vector<uint8_t> bytes = Handed;
#else
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  const std::vector<uint8_t> bytes = ReadFile(path);
  std::remove(path.c_str());
#endif
  EXPECT_LT(stopTook, std::chrono::seconds(1)) << "the refill thread ends within a pass";

  ASSERT_EQ(bytes.size() % 4, 0u);
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), bytes.size());
  // The default square on channel 0 (volume 0.5): ±1474560 · 31/64 / 256.
  int32_t sounding = 0;
  for (size_t i = 0; i < samples.size(); i += 2) {
    ASSERT_TRUE(samples[i] == 0 || std::abs(samples[i]) == 2790) << "frame " << i / 2;
    ASSERT_EQ(samples[i + 1], samples[i]) << "frame " << i / 2;
    sounding += samples[i] != 0;
  }
  EXPECT_GT(sounding, 441) << "the note reached the device";
}

#ifndef _WIN32
// Without a usable device the game goes on silently: one warning line, and
// false so the caller plays as with -s. SDL's dummy driver is a device.
TEST(AudioDevice, WithoutOneWarnsOnceAndGoesOn) {
  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(StartAudioOutput());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "VANU Warning: could not initialise SDL audio: Audio target 'nonexistent' not available; playing "
            "without sound\n");
  StopAudioOutput();  // nothing to stop
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(StartAudioOutput());
  StopAudioOutput();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
#endif

}  // namespace
}  // namespace vanu
