#include "audio/voice_render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/audio_fixture.h"

namespace vanu {
namespace {

// Starts the sound through the synthesiser (so the note-start preparation
// runs) and renders its voice alone, without control ticks: the values before
// the channel stage, interleaved left, right.
class VoiceRenderTest : public AudioTest {
 protected:
  TVoice& Start(const TVoice& sound) {
    PlayNote(sound);
    return Synthesizer.VoicePool[0];
  }

  static std::vector<int32_t> Render(TVoice& voice, int32_t frames,
                                     int32_t step = MaxRenderFrames) {
    std::vector<int32_t> mix(size_t(2 * frames), 0);
    TVoice* voices[] = {&voice};
    static TVoiceLanes lanes;
    for (int32_t done = 0; done < frames; done += step) {
      const int32_t n = std::min(step, frames - done);
      RenderVoices(voices, 1, lanes, n);
      AddPanned(voice, LaneColumn(lanes, 0), mix.data() + 2 * done, n);
    }
    return mix;
  }

  // A sound whose left output is the running value a × 256 exactly: full
  // voice volume, panned hard left.
  static TVoice UnitySound() {
    TVoice sound = DefaultSound();
    sound.Volume = 1.0f;
    sound.Pan = 0.0f;
    return sound;
  }

  static std::vector<int32_t> LeftValues(const std::vector<int32_t>& mix) {
    std::vector<int32_t> left;
    for (size_t i = 0; i < mix.size(); i += 2) left.push_back(mix[i]);
    return left;
  }
};

TEST_F(VoiceRenderTest, DefaultSquareAt440HzBeforeTheChannelStage) {
  TVoice& voice = Start(DefaultSound());
  const std::vector<int32_t> mix = Render(voice, OutputRate);
  int32_t edges = 0;
  for (size_t i = 0; i < mix.size(); i += 2) {
    // ±32768 · 16/64 · 256 · 45/64 on both sides.
    ASSERT_EQ(std::abs(mix[i]), 1474560) << "frame " << i / 2;
    ASSERT_EQ(mix[i + 1], mix[i]) << "frame " << i / 2;
    if (i > 0 && mix[i] != mix[i - 2]) ++edges;
  }
  EXPECT_NEAR(edges, 2 * 440, 1);  // two edges a period, 440 periods a second
  EXPECT_EQ(mix[0], 1474560);      // phase 0 is not below the threshold 0
}

TEST_F(VoiceRenderTest, PulseWidthSetsTheLowPartOfEachPeriod) {
  struct Case {
    float pulseWidth;
    double lowFraction;
  } cases[] = {{0.0f, 0.5}, {0.5f, 0.75}, {-0.5f, 0.25}};
  for (const Case& c : cases) {
    Synthesizer.Reset();
    TVoice sound = DefaultSound();
    sound.Osc1PulseWidth = c.pulseWidth;
    const std::vector<int32_t> left = LeftValues(Render(Start(sound), 100 * 441));
    double low = 0;
    for (int32_t value : left) low += value < 0;
    EXPECT_NEAR(low / double(left.size()), c.lowFraction, 0.005) << "pulse width " << c.pulseWidth;
  }
}

TEST_F(VoiceRenderTest, SawDividesThePhaseTowardZero) {
  TVoice sound = UnitySound();
  sound.Osc1Waveform = 1;
  TVoice& voice = Start(sound);
  const std::vector<int32_t> rising = LeftValues(Render(voice, 3));
  EXPECT_EQ(rising, (std::vector<int32_t>{0, 653 * 256, 1307 * 256}));  // 42852281 / 65536 = 653.9

  voice.Osc1Phase = -100000;  // -1.53 rounds toward zero to -1
  EXPECT_EQ(LeftValues(Render(voice, 1))[0], -256);
}

TEST_F(VoiceRenderTest, NoiseHoldsEachDrawThroughTheFollowingFrames) {
  // Seed 0: the first draw is 2^-32, which rounds to -32768. The phase then
  // drops by 2^30 - 1 and a new value is drawn when it is no longer negative:
  // at frame 26 with the A 440 step.
  TVoice sound = UnitySound();
  sound.Osc1Waveform = 2;
  const std::vector<int32_t> left = LeftValues(Render(Start(sound), 30));
  for (int32_t frame = 0; frame < 26; ++frame) {
    ASSERT_EQ(left[size_t(frame)], -32768 * 256) << "frame " << frame;
  }
  const float secondDraw = float(134775814u) * 0x1p-32f;
  const int32_t expected = int32_t(std::nearbyint(double(secondDraw) * 65535.0)) - 32768;
  EXPECT_EQ(left[26], expected * 256);
  EXPECT_EQ(RandomSeed.load(), 134775814u);
}

TEST_F(VoiceRenderTest, HeldNoiseValueIsThePreviousFinalOutput) {
  // Between draws a keeps the last frame's output, which already went
  // through the voice volume, so at volume 0.25 it shrinks every frame.
  TVoice sound = DefaultSound();
  sound.Osc1Waveform = 2;
  sound.Pan = 0.0f;
  const std::vector<int32_t> left = LeftValues(Render(Start(sound), 3));
  EXPECT_EQ(left, (std::vector<int32_t>{-8192 * 256, -2048 * 256, -512 * 256}));
}

TEST_F(VoiceRenderTest, Oscillator2AddsAtItsLevel) {
  struct Case {
    uint8_t waveform;
    int32_t firstValue;
  } cases[] = {
      {0, 32768 + 32768 * 32 / 64},  // square, phase 0 counts as high
      {1, 32768},                    // saw at phase 0
      {7, 32768},                    // unknown waveform adds 0
  };
  for (const Case& c : cases) {
    Synthesizer.Reset();
    TVoice sound = UnitySound();
    sound.Osc2Enabled = 1;
    sound.Osc2Waveform = c.waveform;
    sound.Osc2Volume = 0.5f;
    TVoice& voice = Start(sound);
    EXPECT_EQ(Render(voice, 1)[0], c.firstValue * 256) << "waveform " << int(c.waveform);
    EXPECT_EQ(voice.Osc2Phase, voice.Osc2Step);
  }
}

TEST_F(VoiceRenderTest, HardSyncRestartsOscillator2WhenOscillator1Wraps) {
  TVoice sound = UnitySound();
  sound.Osc2Enabled = 1;
  sound.Osc2NoteOffset = 7.0f;
  sound.HardSync = 1;
  struct Case {
    const char* name;
    uint8_t hardSync;
    int32_t framesPerCall;
    bool synced;
  } cases[] = {
      {"wrap inside one call", 1, 2, true},
      // The first frame of a call compares the phase with itself.
      {"wrap between two calls", 1, 1, false},
      {"no hard sync", 0, 2, false},
  };
  for (const Case& c : cases) {
    Synthesizer.Reset();
    sound.HardSync = c.hardSync;
    TVoice& voice = Start(sound);
    voice.Osc1Phase = 2147483647 - voice.Osc1Step / 2;  // wraps after the first frame
    voice.Osc2Phase = 12345;
    const int32_t wrapped = int32_t(uint32_t(voice.Osc1Phase) + uint32_t(voice.Osc1Step));
    Render(voice, 2, c.framesPerCall);
    const int32_t expected = c.synced ? wrapped + voice.Osc2Step : 12345 + 2 * voice.Osc2Step;
    EXPECT_EQ(voice.Osc2Phase, expected) << c.name;
  }
}

// A constant input of 8192 (+32768 at volume 0.25) through the filter at
// cutoff 0.5 (128/256), worked by hand with divisions rounding toward zero.
TEST_F(VoiceRenderTest, FilterFollowsTheTwoPoleRecurrence) {
  struct Case {
    float resonance;
    int32_t feedbackInt;
    std::vector<int32_t> outputs;
  } cases[] = {
      {0.0f, 0, {2048, 4096, 5632}},
      {1.0f / 3.0f, 256, {2048, 4608, 6784}},
  };
  for (const Case& c : cases) {
    Synthesizer.Reset();
    TVoice sound = DefaultSound();
    sound.Pan = 0.0f;
    sound.Osc1PulseWidth = -1.0f;  // high on every frame here
    sound.FilterEnabled = 1;
    sound.FilterCutoff = 0.5f;
    sound.FilterResonance = c.resonance;
    TVoice& voice = Start(sound);
    ASSERT_EQ(voice.FilterFeedbackInt, c.feedbackInt);
    std::vector<int32_t> left = LeftValues(Render(voice, 3));
    for (int32_t& value : left) value /= 256;
    EXPECT_EQ(left, c.outputs) << "resonance " << c.resonance;
  }
}

// The running values of sample playback: samples 8-bit (× 256) or 16-bit,
// interpolated between positions, looping or falling silent.
TEST_F(VoiceRenderTest, SamplePlayback) {
  struct Case {
    const char* name;
    uint8_t format;
    std::vector<uint8_t> bytes;
    int32_t loopStart;
    int32_t step;  // 20.12 positions per frame
    std::vector<int32_t> expected;
  } cases[] = {
      {"8-bit plays once, then silence", 0, {0, 64, 0xC0, 127}, -1, 4096,
       {0, 16384, -16384, 32512, 0, 0}},
      {"8-bit loops from the start", 0, {0, 64, 0xC0, 127}, 0, 4096,
       {0, 16384, -16384, 32512, 0, 16384}},
      {"8-bit loops from sample 2", 0, {0, 64, 0xC0, 127}, 2, 4096,
       {0, 16384, -16384, 32512, -16384, 32512}},
      // 0, 1000, -1001 at half speed: the last sample interpolates towards
      // the first, and halves round toward zero.
      {"16-bit interpolated", 1, {0, 0, 0xE8, 0x03, 0x17, 0xFC}, -1, 2048,
       {0, 500, 1000, 0, -1001, -500, 0, 0}},
      {"16-bit with an odd byte count ignores the last byte", 1,
       {0, 0, 0xE8, 0x03, 0x17, 0xFC, 0x7F}, -1, 2048, {0, 500, 1000, 0, -1001, -500, 0, 0}},
      {"16-bit 0x8000 is the lowest value", 1, {0x00, 0x80}, -1, 4096, {-32768, 0}},
      {"a format beyond the shift width holds no samples", 40, {1, 2, 3, 4}, 0, 4096, {0, 0, 0}},
      {"a loop start past the end stays silent", 0, {100, 100}, 50, 4096, {25600, 25600, 0, 0}},
  };
  for (const Case& c : cases) {
    Synthesizer.Reset();
    // Exactly as many bytes as the blob claims, so a read past them is caught
    // by the address sanitizer.
    std::vector<uint8_t> bytes = c.bytes;
    TVoice sound = UnitySound();
    sound.SampleData = TJBinary{int32_t(bytes.size()), bytes.data()};
    sound.SampleFormat = c.format;
    sound.SampleLoopStart = c.loopStart;
    sound.SampleRate = 44100.0f;
    TVoice& voice = Start(sound);
    voice.SampleStep = c.step;
    std::vector<int32_t> left = LeftValues(Render(voice, int32_t(c.expected.size())));
    for (int32_t& value : left) value /= 256;
    EXPECT_EQ(left, c.expected) << c.name;
  }
}

TEST_F(VoiceRenderTest, BlobWithoutBytesPlaysTheOscillator) {
  TVoice sound = UnitySound();
  sound.SampleData = TJBinary{16, nullptr};
  TVoice& voice = Start(sound);
  EXPECT_EQ(voice.SampleData.Size, 0);
  EXPECT_EQ(Render(voice, 1)[0], 32768 * 256);
}

}  // namespace
}  // namespace vanu
