#include "audio/sound_components.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_init.h"
#include "app/application.h"
#include "audio/audio_fixture.h"
#include "audio/sound_init.h"
#include "core/reader.h"
#include "core/registry.h"
#include "core/writer.h"
#include "support/test_components.h"
#include "models/live_models.h"
#include "runtime/game.h"

namespace vanu {
namespace {

using test::PropertyNamed;

// Sound components inside a running application (for its Time and the "s"
// switch), with the synthesiser in its start-up state.
class SoundComponentsTest : public AudioTest {
 protected:
  SoundComponentsTest() {
    test::RegisterTestComponents();
    InitApplication();
    InitSoundComponents();
    App = static_cast<TJApplication*>(CreateComponent(*GetInfoById(61), nullptr));
    BeginLiveModels();
    TheApplication = App;
  }
  ~SoundComponentsTest() override { DestroyApplication(App); }

  template <class T>
  static T* Create(int classId) {
    return static_cast<T*>(CreateComponent(*GetInfoById(classId), nullptr));
  }

  // A sound whose SampleData holds `bytes` signed 8-bit samples, looping.
  static TSound* SampledSound(const std::vector<uint8_t>& bytes) {
    auto* sound = Create<TSound>(89);
    TJPropertyValue value;
    value.Binary.Size = int32_t(bytes.size());
    value.Binary.Data = static_cast<uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(value.Binary.Data, bytes.data(), bytes.size());
    SetProperty(sound, PropertyNamed(sound, "SampleData"), value);
    sound->Voice.SampleRate = 44100.0f;
    sound->Voice.Length = 10.0f;
    return sound;
  }

  TPlaySound* PlayCommand(TSound* sound, int32_t channel = 0) {
    auto* play = Create<TPlaySound>(90);
    play->Sound = sound;
    play->NoteNumber = 69.0f;
    play->Channel = channel;
    return play;
  }

  // Executes the command and starts its note, as one frame would.
  static void PlayNow(TPlaySound* play) {
    play->Execute();
    FlushNotes();
  }

  TJApplication* App = nullptr;
};

// The property table is the stream format: names, order and kinds.
TEST_F(SoundComponentsTest, SoundDeclaresTheVoiceParametersInStreamOrder) {
  const std::vector<std::string> names = {
      "RefId", "Length", "Volume", "NoteOffset", "Osc1Waveform", "Osc1NoteOffset",
      "Osc1PulseWidth", "Osc2Enabled", "Osc2Waveform", "Osc2NoteOffset", "Osc2Volume", "HardSync",
      "FilterEnabled", "FilterCutoff", "FilterResonance", "Pan",
      "Mod1Active", "Mod1Source", "Mod1Destination", "Mod1Amount",
      "Mod2Active", "Mod2Source", "Mod2Destination", "Mod2Amount",
      "Mod3Active", "Mod3Source", "Mod3Destination", "Mod3Amount",
      "Mod4Active", "Mod4Source", "Mod4Destination", "Mod4Amount",
      "Env1Active", "Env1Attack", "Env1Decay", "Env1Sustain", "Env1Release",
      "Env2Active", "Env2Attack", "Env2Decay", "Env2Sustain", "Env2Release",
      "Lfo1Active", "Lfo1Bipolar", "Lfo1Waveform", "Lfo1Speed",
      "Lfo2Active", "Lfo2Bipolar", "Lfo2Waveform", "Lfo2Speed",
      "SampleData", "SampleLoopStart", "SampleRate", "SampleFormat"};
  // f float, s scalar, b byte, o boolean, i integer, x binary.
  const std::string kinds =
      "i" "fsfbffobffooffs" "obbfobbfobbfobbf" "offffoffff" "oobfoobf" "xifb";
  const std::string letters = "fs????i???b?o?x";  // indexed by TPropertyKind

  auto* sound = Create<TSound>(89);
  const TJPropertyList& props = GetProperties(sound);
  ASSERT_EQ(props.Count, 54);
  for (int32_t i = 0; i < props.Count; ++i) {
    EXPECT_EQ(props.Get(i)->Name, names[size_t(i)]) << "property " << i;
    EXPECT_EQ(letters[props.Get(i)->Kind], kinds[size_t(i)]) << names[size_t(i)];
  }
  DestroyComponent(sound);
}

// Each parameter is the voice field of its name: the defaults land where the
// mixer reads them, and every property has storage of its own.
TEST_F(SoundComponentsTest, SoundPropertiesAreTheFieldsOfItsVoiceBlock) {
  auto* sound = Create<TSound>(89);
  const TVoice& v = sound->Voice;
  EXPECT_EQ(v.Length, 1.0f);
  EXPECT_EQ(v.Volume, 0.25f);
  EXPECT_EQ(v.Osc2Volume, 1.0f);
  EXPECT_EQ(v.Pan, 0.5f);
  EXPECT_EQ(v.Envelopes[0].Sustain, 1.0f);
  EXPECT_EQ(v.Envelopes[1].Sustain, 1.0f);
  EXPECT_EQ(v.SampleLoopStart, 0);

  const struct {
    const char* name;
    const void* field;
  } spots[] = {
      {"Osc2NoteOffset", &v.Osc2NoteOffset},   {"Mod1Active", &v.Modulations[0].Active},
      {"Mod3Amount", &v.Modulations[2].Amount}, {"Mod4Destination", &v.Modulations[3].Destination},
      {"Env2Release", &v.Envelopes[1].Release}, {"Lfo2Speed", &v.Lfos[1].Speed},
      {"Lfo1Bipolar", &v.Lfos[0].Bipolar},     {"SampleRate", &v.SampleRate},
      {"SampleFormat", &v.SampleFormat},       {"SampleData", &sound->SampleData},
  };
  for (const auto& spot : spots) {
    EXPECT_EQ(PropertyAddress(sound, PropertyNamed(sound, spot.name)), spot.field) << spot.name;
  }

  // No two properties share a byte, and all but the sample lie in the block.
  const TJPropertyList& props = GetProperties(sound);
  const auto* block = reinterpret_cast<const char*>(&v);
  std::vector<int32_t> owner(sizeof(TVoice), -1);
  for (int32_t i = 1; i < props.Count; ++i) {
    const TJProperty* p = props.Get(i);
    if (p->Kind == pkBinary) continue;
    const ptrdiff_t at = static_cast<const char*>(PropertyAddress(sound, p)) - block;
    ASSERT_GE(at, 0) << p->Name;
    ASSERT_LE(at + PropertyStorageSize(p->Kind), ptrdiff_t(sizeof(TVoice))) << p->Name;
    for (ptrdiff_t b = at; b < at + PropertyStorageSize(p->Kind); ++b) {
      EXPECT_EQ(owner[size_t(b)], -1) << p->Name << " overlaps " << props.Get(owner[size_t(b)])->Name;
      owner[size_t(b)] = i;
    }
  }
  DestroyComponent(sound);
}

TEST_F(SoundComponentsTest, PlaySoundQueuesANoteOfItsSound) {
  auto* sound = Create<TSound>(89);
  TPlaySound* play = PlayCommand(sound, 3);
  play->NoteNumber = 60.0f;
  play->Execute();
  ASSERT_EQ(Synthesizer.PendingNotes.size(), 1u);
  const TNoteEmitEntry& note = Synthesizer.PendingNotes[0];
  EXPECT_EQ(note.Template, &sound->Voice);
  EXPECT_EQ(note.Channel, 3);
  EXPECT_EQ(note.NoteNumber, 60.0f);
  EXPECT_EQ(note.Length, 0.0f);  // the sound's own Length
  EXPECT_EQ(note.Volume, 1.0f);
  DestroyComponent(play);
  DestroyComponent(sound);
}

TEST_F(SoundComponentsTest, MinReplayGapSkipsPlaysThatComeTooSoon) {
  const struct Case {
    const char* name;
    float gap;
    std::vector<float> times;   // application Time of each execution
    std::vector<bool> queues;   // whether that execution queued a note
  } cases[] = {
      {"0.1 s after a play is too soon; 0.6 s is not", 0.5f, {1.0f, 1.1f, 1.6f}, {true, false, true}},
      {"a gap of exactly MinReplayGap plays", 0.5f, {1.0f, 1.5f}, {true, true}},
      {"no limit: every execution, even in one frame", 0.0f, {1.0f, 1.0f, 1.0f}, {true, true, true}},
      {"a play at time 0 does not count as played", 0.5f, {0.0f, 0.1f, 0.2f}, {true, true, false}},
  };
  auto* sound = Create<TSound>(89);
  for (const Case& c : cases) {
    TPlaySound* play = PlayCommand(sound);
    play->MinReplayGap = c.gap;
    for (size_t i = 0; i < c.times.size(); ++i) {
      Synthesizer.PendingNotes.clear();
      App->Time = c.times[i];
      play->Execute();
      EXPECT_EQ(Synthesizer.PendingNotes.size(), c.queues[i] ? 1u : 0u) << c.name << ", play " << i;
    }
    DestroyComponent(play);
  }
  DestroyComponent(sound);
}

TEST_F(SoundComponentsTest, NothingIsQueuedWithoutSoundOrWithoutASound) {
  auto* sound = Create<TSound>(89);
  TPlaySound* unset = PlayCommand(nullptr);
  unset->Execute();
  EXPECT_TRUE(Synthesizer.PendingNotes.empty());

  App->NoSound = true;  // the "s" switch
  TPlaySound* play = PlayCommand(sound);
  play->Execute();
  EXPECT_TRUE(Synthesizer.PendingNotes.empty());
  DestroyComponent(unset);
  DestroyComponent(play);
  DestroyComponent(sound);
}

// The application starts the notes of a frame at the end of its update step,
// in the order they were queued, unless it runs without sound.
TEST_F(SoundComponentsTest, UpdateStepStartsTheFramesNotes) {
  auto* sound = Create<TSound>(89);
  for (float note : {60.0f, 64.0f}) {
    TPlaySound* play = PlayCommand(sound);
    play->NoteNumber = note;
    AddComponent(App->OnUpdate, play);
  }
  UpdateStep(*App);
  EXPECT_EQ(ActiveVoices(), 2);
  EXPECT_EQ(Synthesizer.VoicePool[0].NoteNumber, 60.0f);
  EXPECT_EQ(Synthesizer.VoicePool[1].NoteNumber, 64.0f);

  Synthesizer.Reset();
  App->NoSound = true;
  UpdateStep(*App);
  EXPECT_EQ(ActiveVoices(), 0);
  DestroyComponent(sound);
}

// Voices share one copy of the sample that the sound owns, not the
// property's blob, which the component model frees before the sound's
// destructor runs. Destroying the sound ends them and drops its queued
// notes; under the sanitizers, mixing afterwards proves nothing reads the
// freed bytes.
TEST_F(SoundComponentsTest, DestroyingASoundEndsItsVoicesFirst) {
  TSound* sound = SampledSound(std::vector<uint8_t>(64, 0x40));
  TPlaySound* play = PlayCommand(sound);
  PlayNow(play);
  PlayNow(play);
  ASSERT_EQ(ActiveVoices(), 2);
  const uint8_t* shared = Synthesizer.VoicePool[0].SampleData.Data;
  EXPECT_EQ(Synthesizer.VoicePool[1].SampleData.Data, shared);
  EXPECT_NE(shared, sound->SampleData.Data);
  EXPECT_EQ(std::memcmp(shared, sound->SampleData.Data, 64), 0);
  MixFrames(2 * ControlTickFrames);

  play->Execute();  // queued, never started
  DestroyComponent(sound);
  EXPECT_EQ(ActiveVoices(), 0);
  EXPECT_TRUE(Synthesizer.PendingNotes.empty());
  EXPECT_EQ(Synthesizer.Channels[0].Voices, nullptr);
  MixFrames(ControlTickFrames);
  DestroyComponent(play);
}

// A spawned model carries a clone of its sound: the clone plays its own copy
// of the bytes and outlives the original.
TEST_F(SoundComponentsTest, ClonedSoundPlaysItsOwnSample) {
  TSound* original = SampledSound(std::vector<uint8_t>(32, 0x20));
  auto* clone = static_cast<TSound*>(Clone(original));
  TPlaySound* playOriginal = PlayCommand(original);
  TPlaySound* playClone = PlayCommand(clone, 1);
  PlayNow(playOriginal);
  PlayNow(playClone);
  ASSERT_EQ(ActiveVoices(), 2);
  EXPECT_NE(Synthesizer.VoicePool[0].SampleData.Data, Synthesizer.VoicePool[1].SampleData.Data);

  DestroyComponent(original);
  EXPECT_EQ(ActiveVoices(), 1);
  EXPECT_EQ(Synthesizer.Channels[1].Voices, &Synthesizer.VoicePool[1]);
  MixFrames(ControlTickFrames);
  DestroyComponent(playOriginal);
  DestroyComponent(playClone);
  DestroyComponent(clone);
}

// Replacing the blob (and freeing the old one, as its owner may) leaves the
// sounding voices on the sound's copy; the next play takes a new copy and
// ends the voices of the old one before freeing it.
TEST_F(SoundComponentsTest, ReplacedSampleIsCopiedAtTheNextPlay) {
  TSound* sound = SampledSound(std::vector<uint8_t>(16, 0x10));
  TPlaySound* play = PlayCommand(sound);
  PlayNow(play);

  const TJProperty* sampleData = PropertyNamed(sound, "SampleData");
  uint8_t* old = sound->SampleData.Data;
  TJPropertyValue value;
  value.Binary.Size = 8;
  value.Binary.Data = static_cast<uint8_t*>(std::malloc(8));
  std::memset(value.Binary.Data, 0x7F, 8);
  SetProperty(sound, sampleData, value);
  std::free(old);
  MixFrames(ControlTickFrames);
  EXPECT_EQ(ActiveVoices(), 1);

  PlayNow(play);
  ASSERT_EQ(ActiveVoices(), 1);
  const TVoice& voice = *Synthesizer.Channels[0].Voices;
  EXPECT_EQ(voice.SampleCount, 8);
  EXPECT_EQ(voice.SampleData.Data[0], 0x7F);
  MixFrames(ControlTickFrames);
  DestroyComponent(play);
  DestroyComponent(sound);
}

// Each mixer property is the field of the same name in the synthesiser's
// Settings, the main thread's copy; channels are numbered from 0 like
// TPlaySound's Channel.
TEST_F(SoundComponentsTest, MixerPropertiesAreTheEngineGlobals) {
  auto* mixer = Create<TAudioMixer>(91);
  const TJPropertyList& props = GetProperties(mixer);
  ASSERT_EQ(props.Count, 74);
  EXPECT_EQ(props.Get(1)->Global, &Synthesizer.Settings.MasterVolume);
  for (int32_t i = 0; i < MixerChannelCount; ++i) {
    const TChannelSettings& channel = Synthesizer.Settings.Channels[i];
    const std::string prefix = "Channel" + std::to_string(i);
    const struct {
      std::string name;
      const void* global;
    } expected[] = {{prefix + "Active", &channel.Active},
                    {prefix + "Volume", &channel.Volume},
                    {prefix + "DelayEnabled", &channel.DelayEnabled},
                    {prefix + "DelayTime", &channel.DelayTime}};
    for (int32_t f = 0; f < 4; ++f) {
      const TJProperty* p = props.Get(2 + 4 * i + f);
      EXPECT_EQ(p->Name, expected[f].name);
      EXPECT_EQ(p->Global, expected[f].global) << p->Name;
    }
  }
  for (int32_t k = 0; k < 2; ++k) {
    const TLfo& lfo = Synthesizer.Settings.GlobalLfos[k];
    const std::string prefix = "GlobalLfo" + std::to_string(k + 1);
    EXPECT_EQ(props.Get(66 + 4 * k)->Name, prefix + "Active");
    EXPECT_EQ(props.Get(66 + 4 * k)->Global, &lfo.Active);
    EXPECT_EQ(props.Get(69 + 4 * k)->Name, prefix + "Speed");
    EXPECT_EQ(props.Get(69 + 4 * k)->Global, &lfo.Speed);
  }
  DestroyComponent(mixer);
}

// Creating a mixer writes only MasterVolume; loading writes what the block
// holds and leaves the rest of the engine as it was, also when the mixer is
// destroyed.
TEST_F(SoundComponentsTest, LoadedMixerWritesOnlyWhatTheBlockHolds) {
  auto* mixer = Create<TAudioMixer>(91);
  SetProperty(mixer, PropertyNamed(mixer, "Channel3Active"), TJPropertyValue{.Byte = 255});
  SetProperty(mixer, PropertyNamed(mixer, "Channel3Volume"), TJPropertyValue{.Float = 0.6f});
  TPresenceMap presence{{mixer, std::vector<bool>(74)}};
  presence[mixer][14] = true;  // Channel3Active
  presence[mixer][15] = true;  // Channel3Volume
  const std::vector<uint8_t> block = WriteProjectBlock(mixer, &presence);
  DestroyComponent(mixer);
  EXPECT_EQ(Synthesizer.Settings.Channels[3].Active, 255) << "the settings outlive the component";

  Synthesizer.Reset();
  Synthesizer.Settings.MasterVolume = 0.2f;
  Synthesizer.Settings.Channels[7].Active = 1;
  std::string error;
  TJComponent* loaded = ReadProjectBlock(block.data(), block.size(), error);
  ASSERT_NE(loaded, nullptr) << error;
  EXPECT_EQ(Synthesizer.Settings.MasterVolume, 1.0f);
  EXPECT_EQ(Synthesizer.Settings.Channels[3].Active, 255);
  EXPECT_EQ(Synthesizer.Settings.Channels[3].Volume, 153.0f / 255.0f);  // a scalar travels as a byte
  EXPECT_EQ(Synthesizer.Settings.Channels[7].Active, 1);
  EXPECT_EQ(Synthesizer.Settings.Channels[0].Volume, 0.5f);
  DestroyComponent(loaded);
}

TEST_F(SoundComponentsTest, InactiveChannelSilencesItsPlaySounds) {
  auto* mixer = Create<TAudioMixer>(91);
  SetProperty(mixer, PropertyNamed(mixer, "Channel0Active"), TJPropertyValue{});
  auto* sound = Create<TSound>(89);
  TPlaySound* play = PlayCommand(sound, 0);
  PlayNow(play);
  EXPECT_EQ(ActiveVoices(), 0);
  TPlaySound* other = PlayCommand(sound, 1);
  PlayNow(other);
  EXPECT_EQ(ActiveVoices(), 1);
  DestroyComponent(play);
  DestroyComponent(other);
  DestroyComponent(sound);
  DestroyComponent(mixer);
}

}  // namespace
}  // namespace vanu
