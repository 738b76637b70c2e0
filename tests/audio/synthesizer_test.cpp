/*
 * Exercises the synthesiser through the AudioTest fixture. EmitNote queues notes. FlushNotes hands
 * the mixer settings and the queued notes to the voice pool. RunControlTick ages voices, steps the
 * global LFOs and derives integer volumes and the echo read position. The pool and each channel's
 * linked voice list are shared state, so tests check both slot contents and list order. Plain TEST
 * cases drive UpdateEnvelope, UpdateLfo, StoreModulationBases with ApplyModulations, and
 * ComputeVoiceRates directly, with expected numbers traced by hand. Multi-case fixture tests call
 * Synthesizer.Reset so no voice or channel state carries between cases.
 */
#include "audio/synthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "audio/audio_fixture.h"
#include "audio/voice_control.h"

namespace vanu {
namespace {

using SynthesizerTest = AudioTest;

// A fresh fixture has channels 0 and 1 on at volume 0.5 with a 0.1 delay time but delay off, the
// other channels zeroed, no voice lists, master volume 1 and global LFO 0 off.
TEST_F(SynthesizerTest, StartsWithTwoActiveChannelsAndFreeVoices) {
  for (int32_t i = 0; i < MixerChannelCount; ++i) {
    const TMixerChannel& channel = Synthesizer.Channels[i];
    const bool startsActive = i < 2;
    EXPECT_EQ(channel.Active, startsActive ? 1 : 0) << "channel " << i;
    EXPECT_EQ(channel.Volume, startsActive ? 0.5f : 0.0f) << "channel " << i;
    EXPECT_EQ(channel.DelayTime, startsActive ? 0.1f : 0.0f) << "channel " << i;
    EXPECT_EQ(channel.DelayEnabled, 0) << "channel " << i;
    EXPECT_EQ(channel.Voices, nullptr) << "channel " << i;
  }
  EXPECT_EQ(Synthesizer.MasterVolume, 1.0f);
  EXPECT_EQ(Synthesizer.GlobalLfos[0].Active, 0);
  EXPECT_EQ(ActiveVoices(), 0);
}

TEST_F(SynthesizerTest, ThirtyThreeNotesTakeAllThirtyTwoVoicesAndDropTheLast) {
  TVoice sound = DefaultSound();
  // Even i go to channel 0 and odd i to channel 1, each note a semitone above the last, so a
  // voice's NoteNumber tells which note took it.
  for (int32_t i = 0; i < 33; ++i) EmitNote(&sound, i % 2, 40.0f + float(i), 0.0f, 1.0f);
  FlushNotes();

  EXPECT_EQ(ActiveVoices(), VoiceCount);
  // The queue is emptied even though the last note found no free voice.
  EXPECT_TRUE(Synthesizer.PendingNotes.empty());
  // Lowest free voice first, so pool slot i holds note i; the 33rd is dropped.
  for (int32_t i = 0; i < VoiceCount; ++i) {
    EXPECT_EQ(Synthesizer.VoicePool[i].NoteNumber, 40.0f + float(i)) << "voice " << i;
  }
  // Each channel lists its voices most recently started first.
  EXPECT_EQ(Synthesizer.Channels[0].Voices, &Synthesizer.VoicePool[30]);
  // Channel 0 got the even slots, so after its newest voice, 30, comes 28; channel 1's newest is
  // 31.
  EXPECT_EQ(Synthesizer.Channels[0].Voices->Next, &Synthesizer.VoicePool[28]);
  EXPECT_EQ(Synthesizer.Channels[1].Voices, &Synthesizer.VoicePool[31]);
}

TEST_F(SynthesizerTest, NotesThatCannotSoundTakeNoVoice) {
  TVoice sound = DefaultSound();
  EmitNote(&sound, 2, 69.0f, 0.0f, 1.0f);   // channel 2 starts inactive
  EmitNote(&sound, -1, 69.0f, 0.0f, 1.0f);  // no such channel
  EmitNote(&sound, 16, 69.0f, 0.0f, 1.0f);  // no such channel
  EmitNote(nullptr, 0, 69.0f, 0.0f, 1.0f);  // an unset sound queues nothing
  // Only the null sound is refused when queued; the inactive and out-of-range channels are
  // rejected by FlushNotes, and no voice is taken.
  EXPECT_EQ(Synthesizer.PendingNotes.size(), 3u);
  FlushNotes();
  EXPECT_EQ(ActiveVoices(), 0);
  EXPECT_TRUE(Synthesizer.PendingNotes.empty());

  // The free voice is still the first one.
  EmitNote(&sound, 1, 69.0f, 0.0f, 1.0f);
  FlushNotes();
  // Channel 1 is active by default, so this note starts and takes slot 0.
  EXPECT_EQ(Synthesizer.Channels[1].Voices, &Synthesizer.VoicePool[0]);
}

// The game's settings reach the audio thread's copy only at FlushNotes, all
// at once, before the frame's notes start; the LFOs' running state stays.
TEST_F(SynthesizerTest, SettingsReachTheAudioThreadAtFlushNotes) {
  // Writes to Settings leave the live fields such as MasterVolume and Channels untouched until the
  // next FlushNotes, as the two checks below show.
  TMixerSettings& set = Synthesizer.Settings;
  set.MasterVolume = 0.25f;
  // Fields in the order Active, Volume, DelayEnabled, DelayTime, matching how the checks after the
  // flush read them back.
  set.Channels[2] = TChannelSettings{255, 0.75f, 255, 0.5f};
  set.GlobalLfos[1].Active = 255;
  set.GlobalLfos[1].Speed = 3.0f;
  // Phase is set on the live LFO rather than in Settings, to show that the handover leaves running
  // state alone.
  Synthesizer.GlobalLfos[1].Phase = 0.125f;
  EXPECT_EQ(Synthesizer.MasterVolume, 1.0f);
  EXPECT_EQ(Synthesizer.Channels[2].Active, 0);

  TVoice sound = DefaultSound();
  // Channel 2 is still off in the live copy here; this note can only start if the settings are
  // applied before the pending notes.
  EmitNote(&sound, 2, 69.0f, 0.0f, 1.0f);
  FlushNotes();
  EXPECT_EQ(Synthesizer.Channels[2].Voices, &Synthesizer.VoicePool[0]) << "the channel was on in time";
  EXPECT_EQ(Synthesizer.MasterVolume, 0.25f);
  const TMixerChannel& channel = Synthesizer.Channels[2];
  EXPECT_EQ(channel.Active, 255);
  EXPECT_EQ(channel.Volume, 0.75f);
  EXPECT_EQ(channel.DelayEnabled, 255);
  EXPECT_EQ(channel.DelayTime, 0.5f);
  EXPECT_EQ(Synthesizer.GlobalLfos[1].Active, 255);
  EXPECT_EQ(Synthesizer.GlobalLfos[1].Speed, 3.0f);
  // Active and Speed came from Settings, but Phase kept the live value 0.125.
  EXPECT_EQ(Synthesizer.GlobalLfos[1].Phase, 0.125f);

  // Without notes, a change alone is handed over too.
  set.Channels[2].Volume = 0.5f;
  FlushNotes();
  EXPECT_EQ(Synthesizer.Channels[2].Volume, 0.5f);
}

TEST_F(SynthesizerTest, NoteCopiesTheSoundAndAppliesItsOwnLengthAndVolume) {
  TVoice sound = DefaultSound();
  EmitNote(&sound, 0, 60.0f, 0.0f, 1.0f);  // length 0 keeps the sound's
  // Length 2.5 replaces the sound's 1.0, and volume 0.5 scales the sound's 0.25 down to 0.125.
  EmitNote(&sound, 0, 72.0f, 2.5f, 0.5f);
  FlushNotes();
  sound.Volume = 1.0f;  // later changes affect only later notes

  const TVoice& kept = Synthesizer.VoicePool[0];
  const TVoice& changed = Synthesizer.VoicePool[1];
  EXPECT_EQ(kept.Length, 1.0f);
  // VolumeInt is Volume on a 64 scale: 0.25 gives 16 and 0.125 gives 8.
  EXPECT_EQ(kept.Volume, 0.25f);
  EXPECT_EQ(kept.VolumeInt, 16);
  EXPECT_EQ(changed.NoteNumber, 72.0f);
  EXPECT_EQ(changed.Length, 2.5f);
  EXPECT_EQ(changed.Volume, 0.125f);
  EXPECT_EQ(changed.VolumeInt, 8);
}

// A note that could never end would hold its voice for the rest of the game.
TEST_F(SynthesizerTest, NoteLengthsThatAreNotFiniteNeverHoldAVoiceForever) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  TVoice sound = DefaultSound();
  // NaN, +inf and -inf note lengths each fall back to the sound's finite length 1.0, so all three
  // notes start.
  for (float length : {nan, inf, -inf}) EmitNote(&sound, 0, 60.0f, length, 1.0f);
  FlushNotes();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Synthesizer.VoicePool[i].Length, 1.0f) << "note " << i;

  TVoice endless = DefaultSound();
  endless.Length = inf;
  EmitNote(&endless, 1, 60.0f, 0.0f, 1.0f);  // the sound's own length: not started
  EmitNote(&endless, 1, 60.0f, nan, 1.0f);   // neither is finite: not started
  EmitNote(&endless, 1, 60.0f, 0.5f, 1.0f);  // the note's length holds
  FlushNotes();
  // Only the third endless note started, taking slot 3 after the three notes above, so slot 4
  // stays free.
  EXPECT_EQ(Synthesizer.VoicePool[3].Length, 0.5f);
  EXPECT_FALSE(Synthesizer.VoicePool[4].Active);
}

TEST_F(SynthesizerTest, ForgettingASoundEndsTheVoicesReadingItsSample) {
  // 64 bytes of value 1 give the sampled sound a non-empty sample; the plain sound has none.
  std::vector<uint8_t> bytes(64, 1);
  TVoice sampled = DefaultSound();
  sampled.SampleData = TJBinary{int32_t(bytes.size()), bytes.data()};
  sampled.SampleRate = 44100.0f;
  TVoice plain = DefaultSound();
  // PlayNote starts voices at once. Slots 0 to 2 hold sampled, plain and sampled on channel 0, and
  // slot 3 holds sampled on channel 1.
  PlayNote(sampled, 0);
  PlayNote(plain, 0);
  PlayNote(sampled, 0);
  PlayNote(sampled, 1);
  // One note per sound stays queued, to show that forgetting a sound also drops its queued notes.
  EmitNote(&sampled, 0, 69.0f, 0.0f, 1.0f);
  EmitNote(&plain, 1, 69.0f, 0.0f, 1.0f);

  ForgetSound(&sampled);
  EXPECT_EQ(Synthesizer.PendingNotes.size(), 1u);
  EXPECT_EQ(Synthesizer.PendingNotes[0].Template, &plain);
  EXPECT_EQ(ActiveVoices(), 1);
  // Slots 0 and 2 were unlinked from channel 0's list, leaving slot 1 alone, and channel 1 lost
  // its only voice.
  EXPECT_EQ(Synthesizer.Channels[0].Voices, &Synthesizer.VoicePool[1]);
  EXPECT_EQ(Synthesizer.Channels[0].Voices->Next, nullptr);
  EXPECT_EQ(Synthesizer.Channels[1].Voices, nullptr);

  ForgetSound(&plain);  // its voice keeps playing its own copy
  EXPECT_TRUE(Synthesizer.PendingNotes.empty());
  EXPECT_EQ(ActiveVoices(), 1);
}

// A voice is freed by the first tick that finds ElapsedTime >= Length, the
// tick after the one that brought it there, whatever the channel's volume.
TEST_F(SynthesizerTest, VoiceEndsOnTimeEvenOnASilentChannel) {
  struct Case {
    float length;
    float channelVolume;
    int32_t ticksSounding;
  } cases[] = {
      {0.05f, 0.5f, 3},  // 0.02, 0.04, then the last 0.01
      {0.05f, 0.0f, 3},
      {0.04f, 0.5f, 2},
      {0.0f, 0.5f, 0},   // freed at the first tick
  };
  for (const Case& c : cases) {
    Synthesizer.Reset();
    // Channel volume 0 in the second case shows that a silent channel still ages its voices.
    Synthesizer.Channels[0].Volume = c.channelVolume;
    TVoice sound = DefaultSound();
    sound.Length = c.length;
    PlayNote(sound);
    for (int32_t tick = 0; tick < c.ticksSounding; ++tick) {
      // Each tick adds 0.02 s, stopping at the length: a 0.05 s note reads 0.02, 0.04, 0.05 and a
      // 0.04 s note reads 0.02, 0.04.
      RunControlTick();
      ASSERT_EQ(ActiveVoices(), 1) << "length " << c.length << " tick " << tick;
    }
    EXPECT_NEAR(Synthesizer.VoicePool[0].ElapsedTime, c.length, 1e-6);
    // This tick finds ElapsedTime equal to Length, so it frees the voice and unlinks it from
    // channel 0.
    RunControlTick();
    EXPECT_EQ(ActiveVoices(), 0) << "length " << c.length;
    EXPECT_EQ(Synthesizer.Channels[0].Voices, nullptr);
  }
}

TEST_F(SynthesizerTest, GlobalLfosAdvanceOncePerBusyChannel) {
  TVoice sound = DefaultSound();
  // Length 10 keeps every voice alive through the three ticks.
  sound.Length = 10.0f;
  struct Case {
    int32_t busyChannels;
    float phaseAfterThreeTicks;
  } cases[] = {{0, 0.0f}, {1, 0.06f}, {2, 0.12f}};
  for (const Case& c : cases) {
    Synthesizer.Reset();
    // Fields read as active, unipolar, waveform 0 (sine), speed 0.5, value 0, phase 0; the next
    // LFO is the same with waveform 2 (square).
    Synthesizer.GlobalLfos[0] = TLfo{1, 0, 0, 0.5f, 0, 0};  // active sine
    Synthesizer.GlobalLfos[1] = TLfo{1, 0, 2, 0.5f, 0, 0};  // active square
    // The busy channels are 0 and 1, the two that are active by default.
    for (int32_t channel = 0; channel < c.busyChannels; ++channel) PlayNote(sound, channel);
    for (int32_t tick = 0; tick < 3; ++tick) RunControlTick();
    // Each tick adds 0.02 to the phase once per channel holding a voice. Three ticks on two
    // channels give 0.12, and with no voices the phase stays 0.
    EXPECT_NEAR(Synthesizer.GlobalLfos[0].Phase, c.phaseAfterThreeTicks, 1e-6);
    EXPECT_NEAR(Synthesizer.GlobalLfos[1].Phase, c.phaseAfterThreeTicks, 1e-6);
  }
}

TEST_F(SynthesizerTest, ControlTickSetsIntegerVolumes) {
  TVoice sound = DefaultSound();
  Synthesizer.MasterVolume = 0.5f;
  Synthesizer.Channels[1].Volume = 1.0f;
  PlayNote(sound, 0);
  PlayNote(sound, 1);
  RunControlTick();
  // Master 0.5 and channel 0's default 0.5 both give 31, while channel 1 at 1.0 gives 63.
  EXPECT_EQ(Synthesizer.MasterVolumeInt, 31);
  EXPECT_EQ(Synthesizer.Channels[0].VolumeInt, 31);
  EXPECT_EQ(Synthesizer.Channels[1].VolumeInt, 63);
}

// The echo reads DelayTime · 88200 frames behind the write position, held
// inside the ring for any DelayTime.
TEST_F(SynthesizerTest, EchoReadPositionStaysInsideTheRing) {
  struct Case {
    float delayTime;
    int32_t echoWrite;
    int32_t expectedRead;
  } cases[] = {
      {0.0f, 1000, 1000},
      {1.0f, 1000, 1000},
      {0.5f, 1000, 1000 - 88200 + EchoRingLength},
      {0.5f, 100000, 100000 - 88200},
      {0.1f, 0, EchoRingLength - 17640},
      {3.0f, 1000, 1000},
      {-0.5f, 1000, 1000 + 88200},
      {std::numeric_limits<float>::quiet_NaN(), 1000, 1000},
      {1e30f, 1000, 1000},
  };
  TVoice sound = DefaultSound();
  for (const Case& c : cases) {
    Synthesizer.Reset();
    TMixerChannel& channel = Synthesizer.Channels[0];
    // Delay is on so the tick computes EchoRead, and EchoWrite is set directly to choose whether
    // the ring has to wrap.
    channel.DelayEnabled = 1;
    channel.DelayTime = c.delayTime;
    channel.EchoWrite = c.echoWrite;
    PlayNote(sound);
    RunControlTick();
    // DelayTime 0.5 reads 88200 frames back. From write position 1000 that wraps by
    // EchoRingLength; from 100000 it does not. 0.1 from 0 reads 17640 back, and -0.5 reads 88200
    // ahead. 0, 1.0, 3.0, NaN and 1e30 all read at the write position.
    EXPECT_EQ(channel.EchoRead, c.expectedRead) << "delay time " << c.delayTime;
  }
}

TEST(EnvelopeTest, RunsThroughItsStates) {
  struct Step {
    uint8_t state;
    float value;
  };
  struct Case {
    const char* name;
    TEnvelope env;
    float length;
    std::vector<Step> steps;  // after note start, then after each 0.25 s
  } cases[] = {
      {"attack, decay, sustain, release over the time left",
       TEnvelope{1, 0.25f, 0.25f, 0.5f, 0.5f},
       2.0f,
       {{esAttack, 0.0f},
        {esDecay, 1.0f},
        {esDecay, 0.5f},
        {esSustain, 0.5f},
        {esRelease, 0.5f},  // 1 s left: rate 1/s, not 1/Release
        {esRelease, 0.25f},
        {esRelease, 0.0f},
        {esDone, 0.0f}}},
      {"no attack or decay jumps to the levels",
       TEnvelope{1, 0.0f, 0.0f, 0.75f, 0.0f},
       1.0f,
       {{esAttack, 1.0f}, {esDecay, 0.75f}, {esSustain, 0.75f}, {esSustain, 0.75f},
        {esRelease, 0.0f}, {esDone, 0.0f}}},
      {"a note no longer than its release only fades",
       TEnvelope{1, 0.25f, 0.25f, 0.5f, 0.5f},
       0.5f,
       {{esRelease, 1.0f}, {esRelease, 0.5f}, {esRelease, 0.0f}, {esDone, 0.0f}}},
  };
  for (const Case& c : cases) {
    TVoice voice;
    voice.Length = c.length;
    TEnvelope env = c.env;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      // The first step passes dt 0 to start the note; each later step advances ElapsedTime by the
      // same 0.25 passed to UpdateEnvelope, so voice time and envelope time agree.
      const float dt = i == 0 ? 0.0f : 0.25f;
      voice.ElapsedTime += dt;
      UpdateEnvelope(env, voice, dt);
      // In the first case release begins at elapsed 1.0, with 1 s of the 2 s note left. It falls
      // 0.25 per step to 0 at 1.5 and reports esDone one step later.
      EXPECT_EQ(env.State, c.steps[i].state) << c.name << ", step " << i;
      EXPECT_EQ(env.Value, c.steps[i].value) << c.name << ", step " << i;
    }
  }
}

TEST(LfoTest, WaveformsAndRates) {
  struct Case {
    const char* name;
    TLfo lfo;
    float dt;
    float expectedValue;
    float expectedPhase;
  } cases[] = {
      // Sine at 20·Speed Hz: speed 0.25 is 5 Hz, a quarter turn after 0.05 s.
      {"sine peak", TLfo{1, 0, 0, 0.25f, 0, 0}, 0.05f, 1.0f, 0.05f},
      {"sine trough bipolar", TLfo{1, 1, 0, 0.25f, 0, 0.1f}, 0.05f, -1.0f, 0.15f},
      {"sine trough unipolar", TLfo{1, 0, 0, 0.25f, 0, 0.1f}, 0.05f, 0.0f, 0.15f},
      // Square at 40·Speed Hz: speed 0.25 is 10 Hz, high in the second half.
      {"square low", TLfo{1, 0, 2, 0.25f, 0, 0}, 0.02f, 0.0f, 0.02f},
      {"square high", TLfo{1, 0, 2, 0.25f, 0, 0.04f}, 0.02f, 1.0f, 0.06f},
      {"square high bipolar", TLfo{1, 1, 2, 0.25f, 0, 0.04f}, 0.02f, -1.0f, 0.06f},
      {"square low bipolar", TLfo{1, 1, 2, 0.25f, 0, 0}, 0.02f, 1.0f, 0.02f},
      // Random: 40·Speed values per second; a draw only when the phase passes 1.
      {"random waits", TLfo{1, 0, 1, 1.0f, 0.5f, 0}, 0.02f, 0.5f, 0.8f},
      {"random draws", TLfo{1, 0, 1, 1.0f, 0.5f, 0.8f}, 0.02f, 0x1p-32f, 0.6f},
      {"random draws bipolar", TLfo{1, 1, 1, 1.0f, 0.5f, 0.8f}, 0.02f, 1.0f, 0.6f},
      {"unknown waveform", TLfo{1, 0, 3, 1.0f, 0.5f, 0.25f}, 0.02f, 0.5f, 0.25f},
  };
  for (const Case& c : cases) {
    // Each case resets the shared seed so the random waveform draws the same value, 2^-32 when
    // unipolar.
    RandomSeed = 0;
    TLfo lfo = c.lfo;
    // Phase grows by dt for sine and square, for example 0.1 + 0.05 = 0.15. For random it grows by
    // 40 · Speed · dt and wraps past 1, so 0.8 + 0.8 becomes 0.6. Waveform 3 leaves value and
    // phase untouched.
    UpdateLfo(lfo, c.dt);
    EXPECT_NEAR(lfo.Value, c.expectedValue, 1e-6) << c.name;
    EXPECT_NEAR(lfo.Phase, c.expectedPhase, 1e-6) << c.name;
  }
}

// Each destination number writes its own field, combined and clamped as the
// table says; the source value comes from envelope 1 (inactive, so it keeps
// the value set here).
TEST(ModulationTest, DestinationsWriteTheirFieldsClamped) {
  using TField = float& (*)(TVoice&);
  struct Case {
    uint8_t destination;
    TField field;
    float base;
    float source;
    float amount;  // for destination 5 the slot's own Amount, so it equals base
    float expected;
  } cases[] = {
      {0, [](TVoice& v) -> float& { return v.FilterCutoff; }, 0.5f, 1.0f, 0.7f, 0.99f},
      {0, [](TVoice& v) -> float& { return v.FilterCutoff; }, 0.5f, 1.0f, -1.0f, 0.0f},
      {0, [](TVoice& v) -> float& { return v.FilterCutoff; }, 0.5f, 1.0f, NAN, 0.0f},
      {1, [](TVoice& v) -> float& { return v.FilterResonance; }, 0.25f, 0.5f, 0.5f, 0.5f},
      {1, [](TVoice& v) -> float& { return v.FilterResonance; }, 0.25f, 1.0f, 2.0f, 0.99f},
      {2, [](TVoice& v) -> float& { return v.NoteNumber; }, 60.0f, 0.5f, 1.0f, 72.0f},
      {2, [](TVoice& v) -> float& { return v.NoteNumber; }, 60.0f, 1.0f, -10.0f, -180.0f},
      {3, [](TVoice& v) -> float& { return v.Lfos[0].Speed; }, 0.5f, 1.0f, 0.75f, 1.0f},
      {4, [](TVoice& v) -> float& { return v.Lfos[1].Speed; }, 0.5f, 1.0f, -0.75f, 0.0f},
      {5, [](TVoice& v) -> float& { return v.Modulations[0].Amount; }, 0.75f, 1.0f, 0.75f, 1.0f},
      {6, [](TVoice& v) -> float& { return v.Modulations[1].Amount; }, 0.25f, 1.0f, 0.5f, 0.75f},
      {7, [](TVoice& v) -> float& { return v.Modulations[2].Amount; }, 0.25f, 1.0f, -0.5f, 0.0f},
      {8, [](TVoice& v) -> float& { return v.Modulations[3].Amount; }, 0.75f, 1.0f, 0.5f, 1.0f},
      {9, [](TVoice& v) -> float& { return v.Osc1NoteOffset; }, 2.0f, 1.0f, -100.0f, -98.0f},
      {10, [](TVoice& v) -> float& { return v.Osc2NoteOffset; }, -12.0f, 1.0f, 7.0f, -5.0f},
      {11, [](TVoice& v) -> float& { return v.Volume; }, 0.5f, 1.0f, 0.5f, 0.25f},
      {11, [](TVoice& v) -> float& { return v.Volume; }, 0.5f, 1.0f, 4.0f, 1.0f},
      {11, [](TVoice& v) -> float& { return v.Volume; }, 0.5f, 1.0f, -1.0f, 0.0f},
      {12, [](TVoice& v) -> float& { return v.Pan; }, 0.5f, 1.0f, 0.75f, 1.0f},
      {12, [](TVoice& v) -> float& { return v.Pan; }, 0.5f, 1.0f, -0.25f, 0.25f},
      {13, [](TVoice& v) -> float& { return v.Osc2Volume; }, 0.75f, 0.5f, 1.0f, 0.375f},
      {14, [](TVoice& v) -> float& { return v.Osc1PulseWidth; }, 0.5f, 1.0f, 0.75f, 1.0f},
      {14, [](TVoice& v) -> float& { return v.Osc1PulseWidth; }, -0.5f, 1.0f, -1.0f, -1.0f},
  };
  // Zeroed global LFOs, passed because ApplyModulations takes them.
  const TLfo noGlobalLfos[2] = {};
  for (const Case& c : cases) {
    TVoice voice = DefaultSound();
    // Each case writes its base into the destination field before StoreModulationBases records it
    // in slot 0's Base.
    c.field(voice) = c.base;
    TModulation& slot = voice.Modulations[0];
    slot.Active = 1;
    slot.Destination = c.destination;
    slot.Amount = c.amount;
    voice.Envelopes[0].Value = c.source;
    StoreModulationBases(voice);
    EXPECT_EQ(slot.Base, c.base) << "destination " << int(c.destination);
    ApplyModulations(voice, 0.02f, noGlobalLfos);
    // Cutoff 0.5 + 1 · 0.7 clamps to 0.99, and a NaN amount gives 0. Note number 60 + 0.5 · 1 · 24
    // = 72. Volume and oscillator-2 level multiply instead: 0.5 · 1 · 0.5 = 0.25 and 0.75 · 0.5 ·
    // 1 = 0.375. Pan clamps to 0..1 and pulse width to -1..1, while oscillator note offsets are
    // not clamped.
    EXPECT_EQ(c.field(voice), c.expected) << "destination " << int(c.destination) << " amount "
                                          << c.amount;
  }
}

TEST(ModulationTest, DestinationOutsideTheTableChangesNothing) {
  const TLfo noGlobalLfos[2] = {};
  TVoice voice = DefaultSound();
  // Fields Active, Source, Destination, Amount, Base: destination 15 with amount 1 and a preset
  // Base of 7.
  voice.Modulations[2] = TModulation{1, 0, 15, 1.0f, 7.0f};
  voice.Envelopes[0].Value = 1.0f;
  StoreModulationBases(voice);
  // StoreModulationBases puts 0 into Base for a destination that has no field.
  EXPECT_EQ(voice.Modulations[2].Base, 0.0f);
  TVoice before;
  // A byte copy of the whole voice lets memcmp catch a write to any field.
  std::memcpy(&before, &voice, sizeof(TVoice));
  ApplyModulations(voice, 0.02f, noGlobalLfos);
  EXPECT_EQ(std::memcmp(&before, &voice, sizeof(TVoice)), 0);
}

TEST(ModulationTest, SourcesSelectEnvelopesLfosAndGlobalLfos) {
  // Sources 0 to 5 read envelope 0, envelope 1, LFO 0, LFO 1 and the two global LFOs. Source 6
  // adds nothing, leaving the offset at 0.
  const float expected[] = {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.0f};
  const TLfo globalLfos[2] = {TLfo{0, 0, 0, 0, 0.625f, 0}, TLfo{0, 0, 0, 0, 0.75f, 0}};
  for (uint8_t source = 0; source < 7; ++source) {
    TVoice voice = DefaultSound();
    voice.Envelopes[0].Value = 0.125f;
    voice.Envelopes[1].Value = 0.25f;
    voice.Lfos[0].Value = 0.375f;
    voice.Lfos[1].Value = 0.5f;
    voice.Modulations[1] = TModulation{1, source, 9, 1.0f, 0.0f};  // Osc1NoteOffset
    ApplyModulations(voice, 0.02f, globalLfos);
    EXPECT_EQ(voice.Osc1NoteOffset, expected[source]) << "source " << int(source);
  }
}

TEST(ModulationTest, LaterSlotsSeeAmountsChangedInTheSamePass) {
  const TLfo noGlobalLfos[2] = {};
  TVoice voice = DefaultSound();
  voice.Envelopes[0].Value = 1.0f;
  voice.Modulations[0] = TModulation{1, 0, 6, 0.5f, 0.0f};  // slot 1's Amount = 0 + 0.5
  voice.Modulations[1] = TModulation{1, 0, 9, 0.0f, 0.0f};  // Osc1NoteOffset = 0 + Amount
  ApplyModulations(voice, 0.02f, noGlobalLfos);
  // Slot 1 ran with the Amount that slot 0 had just written, so the offset is 0.5 rather than 0.
  EXPECT_EQ(voice.Modulations[1].Amount, 0.5f);
  EXPECT_EQ(voice.Osc1NoteOffset, 0.5f);
}

TEST(VoiceRatesTest, DerivedFieldsFromParameters) {
  struct Case {
    const char* name;
    void (*set)(TVoice&);
    void (*check)(const TVoice&);
  } cases[] = {
      {"default sound at A 440",
       [](TVoice&) {},
       [](const TVoice& v) {
         // Volume 0.25 on a 64 scale gives 16. Centre pan gives 64 · √0.5 ≈ 45.25 on each side,
         // stored as 45.
         EXPECT_EQ(v.VolumeInt, 16);
         EXPECT_EQ(v.LeftGain, 45);
         EXPECT_EQ(v.RightGain, 45);
         EXPECT_EQ(v.Osc1Frequency, 440.0f);
         // Osc1Step is the per-frame phase advance as a fraction of 2^32: 440 / 44100 · 2^32 ≈
         // 42852281.
         EXPECT_EQ(v.Osc1Step, 42852281);
         EXPECT_EQ(v.PulseThreshold, 0);
       }},
      {"pan hard left and right",
       [](TVoice& v) { v.Pan = 0.0f; },
       [](const TVoice& v) {
         // Pan 0 sends all 64 to the left and nothing to the right.
         EXPECT_EQ(v.LeftGain, 64);
         EXPECT_EQ(v.RightGain, 0);
       }},
      {"an octave up, offsets cancelling",
       [](TVoice& v) {
         // 81 + 12 − 12 lands on 81, an octave above 69, so both frequency and step double.
         v.NoteNumber = 81.0f;
         v.NoteOffset = 12.0f;
         v.Osc1NoteOffset = -12.0f;
       },
       [](const TVoice& v) {
         EXPECT_EQ(v.Osc1Frequency, 880.0f);
         EXPECT_EQ(v.Osc1Step, 85704563);
       }},
      {"pulse width halfway",
       [](TVoice& v) { v.Osc1PulseWidth = 0.5f; },
       [](const TVoice& v) { EXPECT_EQ(v.PulseThreshold, 1073741824); }},  // 1073741823.5 to even
      {"pulse width -1",
       [](TVoice& v) { v.Osc1PulseWidth = -1.0f; },
       [](const TVoice& v) { EXPECT_EQ(v.PulseThreshold, -2147483647); }},
      {"oscillator 2 a fifth up at half level",
       [](TVoice& v) {
         // Oscillator 2 adds its own offset, so 69 + 12 gives 880 Hz, and level 0.5 gives 32 of
         // 64.
         v.Osc2Enabled = 1;
         v.Osc2NoteOffset = 12.0f;
         v.Osc2Volume = 0.5f;
       },
       [](const TVoice& v) {
         EXPECT_EQ(v.Osc2Frequency, 880.0f);
         EXPECT_EQ(v.Osc2Step, 85704563);
         EXPECT_EQ(v.Osc2VolumeInt, 32);
       }},
      {"filter halfway",
       [](TVoice& v) {
         v.FilterEnabled = 1;
         v.FilterCutoff = 0.5f;
         v.FilterResonance = 0.5f;
       },
       [](const TVoice& v) {
         // Feedback is 256 · (r + r / (1 − c)), so r = c = 0.5 gives 256 · 1.5 = 384; the cutoff
         // is 0.5 · 256 = 128.
         EXPECT_EQ(v.FilterFeedbackInt, 384);
         EXPECT_EQ(v.FilterCutoffInt, 128);
       }},
      {"filter at its limits",
       [](TVoice& v) {
         v.FilterEnabled = 1;
         v.FilterCutoff = 0.99f;
         v.FilterResonance = 0.99f;
       },
       [](const TVoice& v) {
         // With both at 0.99, 256 · (0.99 + 99) ≈ 25597 and 0.99 · 256 ≈ 253.
         EXPECT_EQ(v.FilterFeedbackInt, 25597);
         EXPECT_EQ(v.FilterCutoffInt, 253);
       }},
      {"sample step: the rate cancels out",
       [](TVoice& v) { v.SampleRate = 22050.0f; },
       [](const TVoice& v) { EXPECT_EQ(v.SampleStep, 41); }},  // 440/44100·4096 = 40.87
      {"sample step with a rate of 0 plays as if it cancelled",
       [](TVoice& v) { v.SampleRate = 0.0f; },
       [](const TVoice& v) { EXPECT_EQ(v.SampleStep, 41); }},
      {"out-of-range parameters give defined integers",
       [](TVoice& v) {
         // A NaN note number zeroes both the oscillator and sample steps, and an infinite volume
         // still yields VolumeInt 0.
         v.Pan = 2.0f;
         v.Volume = std::numeric_limits<float>::infinity();
         v.NoteNumber = NAN;
         v.FilterEnabled = 1;
         v.FilterCutoff = 1.0f;
       },
       [](const TVoice& v) {
         EXPECT_EQ(v.LeftGain, 0);  // √(1 − 2) is NaN
         EXPECT_EQ(v.VolumeInt, 0);
         EXPECT_EQ(v.Osc1Step, 0);
         EXPECT_EQ(v.SampleStep, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVoice voice = DefaultSound();
    // Every case starts at note 69, A 440, so the frequency checks start from 440 Hz.
    voice.NoteNumber = 69.0f;
    voice.SampleData = TJBinary{4, nullptr};  // only its size matters here
    c.set(voice);
    // Called directly with no synthesiser, so only the parameters set above feed the derived
    // fields.
    ComputeVoiceRates(voice);
    c.check(voice);
  }
}

}  // namespace
}  // namespace vanu
