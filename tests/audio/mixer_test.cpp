#include "audio/mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio/audio_fixture.h"
#include "audio/lane_kernels.h"

namespace vanu {
namespace {

using MixerTest = AudioTest;

// A sound that exercises everything the control tick changes: envelope on
// the volume, an LFO on the pitch, oscillator 2 and the filter.
TVoice BusySound() {
  TVoice sound = DefaultSound();
  sound.Length = 0.3f;
  sound.Osc1Waveform = 1;
  sound.Osc2Enabled = 1;
  sound.Osc2NoteOffset = 7.0f;
  sound.Osc2Volume = 0.5f;
  sound.FilterEnabled = 1;
  sound.FilterCutoff = 0.3f;
  sound.FilterResonance = 0.5f;
  sound.Envelopes[0] = TEnvelope{1, 0.05f, 0.05f, 0.5f, 0.1f};
  sound.Lfos[0] = TLfo{1, 1, 0, 0.3f, 0, 0};
  sound.Modulations[0] = TModulation{1, 0, 11, 1.0f, 0};   // envelope 1 → volume
  sound.Modulations[1] = TModulation{1, 2, 2, 0.05f, 0};   // LFO 1 → note
  return sound;
}

TEST_F(MixerTest, OutputDoesNotDependOnHowRequestsAreCut) {
  const TVoice sound = BusySound();
  std::vector<int32_t> reference;
  for (int32_t step : {882, 1, 100, 881, 1000, 2205}) {
    Synthesizer.Reset();
    Synthesizer.Channels[1].DelayEnabled = 1;
    PlayNote(sound, 0, 60.0f);
    PlayNote(sound, 1, 64.0f);
    const std::vector<int32_t> out = MixFrames(15000, step);
    if (reference.empty()) {
      reference = out;
      continue;
    }
    EXPECT_EQ(out, reference) << "requests of " << step << " frames";
  }
}

TEST_F(MixerTest, ControlTicksFallEvery882Frames) {
  struct Case {
    int32_t startPosition;
    int32_t frames;
    int32_t ticks;
    int32_t endPosition;
  } cases[] = {
      {0, 100, 0, 100}, {0, 882, 1, 0},   {881, 1, 1, 0},
      {500, 382, 1, 0}, {0, 2000, 2, 236}, {300, 2205, 2, 741},
  };
  TVoice sound = DefaultSound();
  sound.Length = 100.0f;
  for (const Case& c : cases) {
    Synthesizer.Reset();
    PlayNote(sound);
    Synthesizer.TickPosition = c.startPosition;
    MixFrames(c.frames, c.frames);
    EXPECT_EQ(Synthesizer.TickPosition, c.endPosition) << c.startPosition << " + " << c.frames;
    EXPECT_NEAR(Synthesizer.VoicePool[0].ElapsedTime, 0.02f * float(c.ticks), 1e-6)
        << c.startPosition << " + " << c.frames;
  }
}

// One tick's worth of the default square on channel 0 (volume 0.5) with its
// echo on. The first block is silent: volumes are set at the first tick.
// Direct sound ±1474560 · 31/64; the echo a quarter of it, DelayTime · 2 s
// later, where 0 and 1 both mean the whole 2 s ring.
TEST_F(MixerTest, EchoRepeatsAQuarterAsLoudAfterTheDelayAndOutlivesTheVoice) {
  struct Case {
    float delayTime;
    int32_t lag;
  } cases[] = {{0.0f, 88200}, {1.0f, 88200}, {0.5f, 44100}};
  for (const Case& c : cases) {
    Synthesizer.Reset();
    Synthesizer.Channels[0].DelayEnabled = 1;
    Synthesizer.Channels[0].DelayTime = c.delayTime;
    TVoice sound = DefaultSound();
    sound.Length = 0.02f;
    PlayNote(sound);
    const int32_t start = ControlTickFrames;
    const std::vector<int32_t> out = MixFrames(start + c.lag + 2 * ControlTickFrames);
    EXPECT_EQ(ActiveVoices(), 0);

    for (int32_t frame = 0; frame < int32_t(out.size() / 2); ++frame) {
      const int32_t k = frame - start;
      int32_t expected = 0;
      if (k >= 0 && k < ControlTickFrames) {
        expected = 714240;
      } else if (k >= c.lag && k < c.lag + ControlTickFrames) {
        expected = 178560;
      }
      ASSERT_EQ(std::abs(out[2 * size_t(frame)]), expected)
          << "delay time " << c.delayTime << ", frame " << frame;
      if (k >= c.lag && k < c.lag + ControlTickFrames) {
        ASSERT_EQ(out[2 * size_t(frame)] > 0, out[2 * size_t(start + k - c.lag)] > 0)
            << "the echo keeps the sign of the sound it repeats, frame " << frame;
      }
    }
  }
}

TEST_F(MixerTest, HalfMasterVolumeScalesBy31Over64) {
  std::vector<int32_t> full;
  for (float master : {1.0f, 0.5f}) {
    Synthesizer.Reset();
    Synthesizer.MasterVolume = master;
    PlayNote(BusySound(), 0);
    PlayNote(DefaultSound(), 1, 57.0f);
    const std::vector<int32_t> out = MixFrames(5000);
    if (master == 1.0f) {
      full = out;
      continue;
    }
    EXPECT_EQ(Synthesizer.MasterVolumeInt, 31);
    for (size_t i = 0; i < out.size(); ++i)
      ASSERT_EQ(out[i], int32_t(int64_t(full[i]) * 31 / 64)) << "value " << i;
  }
}

TEST_F(MixerTest, SilentOrInactiveChannelsRenderNothing) {
  struct Case {
    const char* name;
    uint8_t active;
    float volume;
  } cases[] = {{"inactive", 0, 0.5f}, {"volume 0", 1, 0.0f}};
  for (const Case& c : cases) {
    Synthesizer.Reset();
    PlayNote(DefaultSound());
    Synthesizer.Channels[0].Active = c.active;
    Synthesizer.Channels[0].Volume = c.volume;
    const std::vector<int32_t> out = MixFrames(3000);
    EXPECT_EQ(out, std::vector<int32_t>(out.size(), 0)) << c.name;
    EXPECT_EQ(Synthesizer.VoicePool[0].Osc1Phase, 0) << c.name << ": phases stand still";
  }
}

// Parameters far outside their ranges, as code could write them, give some
// defined sound, never a crash or undefined behaviour (the sanitizer build
// checks the latter).
TEST_F(MixerTest, HostileParametersStayDefined) {
  TVoice sound = BusySound();
  sound.Volume = 1e9f;
  sound.Osc2Volume = -1e9f;
  sound.Pan = -3.0f;
  sound.NoteOffset = 1e6f;
  sound.FilterResonance = 1e6f;
  sound.Osc1PulseWidth = 5.0f;
  sound.Lfos[1] = TLfo{1, 0, 1, 1e30f, 0, 0};
  Synthesizer.Channels[0].Volume = 1e20f;
  Synthesizer.Channels[0].DelayEnabled = 1;
  Synthesizer.Channels[0].DelayTime = -7.5f;
  Synthesizer.MasterVolume = -2.0f;
  PlayNote(sound);
  MixFrames(4 * ControlTickFrames);
  const TMixerChannel& channel = Synthesizer.Channels[0];
  EXPECT_GE(channel.EchoRead, 0);
  EXPECT_LT(channel.EchoRead, EchoRingLength);
}

// Every kind of voice at once, notes starting and ending while the mix runs,
// echoes from the shortest to the full ring, requests cut at odd sizes: a
// fingerprint of the output values.
uint32_t MixOfEveryVoiceKind() {
  std::vector<uint8_t> bytes8 = {0, 90, 0xC0, 127, 0x81, 30, 200, 7};
  std::vector<uint8_t> bytes16 = {0, 0, 0xE8, 0x33, 0x17, 0xFC, 0x00, 0x80, 0xFF, 0x7F};
  std::vector<TVoice> sounds;
  for (int32_t k = 0; k < 40; ++k) {
    TVoice sound = BusySound();
    sound.Length = 0.15f + 0.05f * float(k % 7);
    sound.Osc1Waveform = uint8_t(k % 9 == 8 ? 5 : k % 3);  // square, saw, noise, unknown
    sound.Osc1PulseWidth = -0.9f + 0.23f * float(k % 9);
    sound.Osc2Enabled = uint8_t(k % 4 != 3);
    sound.Osc2Waveform = uint8_t(k % 5 == 4 ? 3 : k % 2);
    sound.Osc2NoteOffset = float(k % 13) - 6.0f;
    sound.HardSync = uint8_t(k % 3 == 1);
    sound.FilterEnabled = uint8_t(k % 6 != 5);
    sound.FilterCutoff = 0.05f + 0.09f * float(k % 11);
    sound.FilterResonance = k == 17 ? 1e6f : 0.1f * float(k % 10);
    sound.Pan = 0.07f * float(k % 15);
    if (k == 11) sound.Volume = 1e9f;
    if (k % 10 == 6 || k % 10 == 7) {
      std::vector<uint8_t>& bytes = k % 10 == 6 ? bytes8 : bytes16;
      sound.SampleData = TJBinary{int32_t(bytes.size()), bytes.data()};
      sound.SampleFormat = uint8_t(k % 10 == 7);
      sound.SampleLoopStart = k % 20 < 10 ? 1 : -1;
      sound.SampleRate = 8000.0f * float(1 + k % 3);
    }
    sounds.push_back(sound);
  }
  // The full ring (a delay that truncates to 0 frames, and DelayTime 1), 2, 4 and 13230 frames.
  const float delays[] = {0.00001f, 0.00003f, 0.00005f, 0.15f, 1.0f};
  for (int32_t c = 0; c < 8; ++c) {
    TMixerChannel& channel = Synthesizer.Channels[c];
    channel.Active = 1;
    channel.Volume = 0.2f + 0.1f * float(c);
    channel.DelayEnabled = uint8_t(c != 5);
    channel.DelayTime = delays[c % 5];
  }
  Synthesizer.MasterVolume = 0.8f;

  uint32_t fingerprint = 2166136261u;  // FNV-1a over the output values
  const int32_t steps[] = {2205, 441, 700, 1, 882, 1763};
  int32_t next = 0;
  for (int32_t pass = 0; pass < 90; ++pass) {
    for (int32_t k = 0; k < 3; ++k, ++next) {
      const int32_t i = next % int32_t(sounds.size());
      EmitNote(&sounds[size_t(i)], i % 9, 36.0f + float(i), 0.0f, 0.5f + 0.1f * float(k));
    }
    FlushNotes();
    for (int32_t value : MixFrames(steps[pass % 6], steps[(pass + 1) % 6])) {
      fingerprint = (fingerprint ^ uint32_t(value)) * 16777619u;
    }
  }
  return fingerprint;
}

// Games rely on the same notes giving the same samples: on every machine,
// with each set of the mixer's inner loops this processor can run.
TEST_F(MixerTest, MixOfEveryVoiceKindIsBitExact) {
  std::vector<const TLaneKernels*> kernels = {&LaneKernelsBaseline};
  if (HasAvx2()) kernels.push_back(&LaneKernelsAvx2);
  const TLaneKernels* chosen = LaneKernels;
  for (const TLaneKernels* set : kernels) {
    Synthesizer.Reset();
    RandomSeed = 0;
    LaneKernels = set;
    EXPECT_EQ(MixOfEveryVoiceKind(), 329971307u) << (set == &LaneKernelsAvx2 ? "AVX2" : "baseline");
  }
  LaneKernels = chosen;
}

}  // namespace
}  // namespace vanu
