/*
 * Declares the properties of the three sound components and implements what they do. TSound's
 * properties bind to fields of its template voice, which a note later copies into a pool voice,
 * and NoteTemplate keeps the sound's own copy of the sample bytes, taking it again only when the
 * property blob has changed. TPlaySound limits how often it plays and queues notes of its sound.
 * TAudioMixer binds global properties to the synthesiser's main-thread Settings.
 */
#include "audio/sound_components.h"

#include <cstring>
#include <string>

#include "app/application.h"
#include "audio/synthesizer.h"
#include "core/text.h"

namespace vanu {

namespace {

// "Mod", 1, "Active" gives "Mod1Active": the names of the repeated groups
// (modulation slots, envelopes, LFOs, mixer channels), kept for the run as
// every descriptor's name is.
const char* NumberedName(const char* prefix, int32_t number, const char* suffix) {
  // The string is gone when the function returns, so only the pointer KeepString gives back may be
  // handed on.
  const std::string name = prefix + std::to_string(number) + suffix;
  return KeepString(name.c_str(), name.size());
}

}  // namespace

// ---- TSound -----------------------------------------------------------------

TSound::~TSound() { ReleaseSample(); }

// Each property binds a name to a field's offset inside Voice, so loading a project writes the
// template's parameter fields. Only Length, Volume, Osc2Volume, Pan and each envelope's Sustain
// are given non-zero defaults.
void TSound::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  TVoice& v = Voice;
  AddProperty(list, "Length", OffsetOf(&v.Length), pkFloat).Default(1.0f);
  AddProperty(list, "Volume", OffsetOf(&v.Volume), pkScalar).Default(0.25f);
  AddProperty(list, "NoteOffset", OffsetOf(&v.NoteOffset), pkFloat);
  AddProperty(list, "Osc1Waveform", OffsetOf(&v.Osc1Waveform), pkByte);
  AddProperty(list, "Osc1NoteOffset", OffsetOf(&v.Osc1NoteOffset), pkFloat);
  AddProperty(list, "Osc1PulseWidth", OffsetOf(&v.Osc1PulseWidth), pkFloat);
  AddProperty(list, "Osc2Enabled", OffsetOf(&v.Osc2Enabled), pkBoolean);
  AddProperty(list, "Osc2Waveform", OffsetOf(&v.Osc2Waveform), pkByte);
  AddProperty(list, "Osc2NoteOffset", OffsetOf(&v.Osc2NoteOffset), pkFloat);
  AddProperty(list, "Osc2Volume", OffsetOf(&v.Osc2Volume), pkFloat).Default(1.0f);
  AddProperty(list, "HardSync", OffsetOf(&v.HardSync), pkBoolean);
  AddProperty(list, "FilterEnabled", OffsetOf(&v.FilterEnabled), pkBoolean);
  AddProperty(list, "FilterCutoff", OffsetOf(&v.FilterCutoff), pkFloat);
  AddProperty(list, "FilterResonance", OffsetOf(&v.FilterResonance), pkFloat);
  AddProperty(list, "Pan", OffsetOf(&v.Pan), pkScalar).Default(0.5f);
  // Slots, envelopes and LFOs are numbered from 1 in their names (Mod1..Mod4, Env1, Env2, Lfo1,
  // Lfo2).
  for (int32_t k = 0; k < 4; ++k) {
    TModulation& m = v.Modulations[k];
    AddProperty(list, NumberedName("Mod", k + 1, "Active"), OffsetOf(&m.Active), pkBoolean);
    AddProperty(list, NumberedName("Mod", k + 1, "Source"), OffsetOf(&m.Source), pkByte);
    AddProperty(list, NumberedName("Mod", k + 1, "Destination"), OffsetOf(&m.Destination), pkByte);
    AddProperty(list, NumberedName("Mod", k + 1, "Amount"), OffsetOf(&m.Amount), pkFloat);
  }
  for (int32_t k = 0; k < 2; ++k) {
    TEnvelope& e = v.Envelopes[k];
    AddProperty(list, NumberedName("Env", k + 1, "Active"), OffsetOf(&e.Active), pkBoolean);
    AddProperty(list, NumberedName("Env", k + 1, "Attack"), OffsetOf(&e.Attack), pkFloat);
    AddProperty(list, NumberedName("Env", k + 1, "Decay"), OffsetOf(&e.Decay), pkFloat);
    AddProperty(list, NumberedName("Env", k + 1, "Sustain"), OffsetOf(&e.Sustain), pkFloat)
        .Default(1.0f);
    AddProperty(list, NumberedName("Env", k + 1, "Release"), OffsetOf(&e.Release), pkFloat);
  }
  for (int32_t k = 0; k < 2; ++k) {
    TLfo& l = v.Lfos[k];
    AddProperty(list, NumberedName("Lfo", k + 1, "Active"), OffsetOf(&l.Active), pkBoolean);
    AddProperty(list, NumberedName("Lfo", k + 1, "Bipolar"), OffsetOf(&l.Bipolar), pkBoolean);
    AddProperty(list, NumberedName("Lfo", k + 1, "Waveform"), OffsetOf(&l.Waveform), pkByte);
    AddProperty(list, NumberedName("Lfo", k + 1, "Speed"), OffsetOf(&l.Speed), pkFloat);
  }
  // This binds the component's own blob, not Voice.SampleData, which only ever points at the copy
  // NoteTemplate makes.
  AddProperty(list, "SampleData", OffsetOf(&SampleData), pkBinary);
  AddProperty(list, "SampleLoopStart", OffsetOf(&v.SampleLoopStart), pkInteger);
  AddProperty(list, "SampleRate", OffsetOf(&v.SampleRate), pkFloat);
  AddProperty(list, "SampleFormat", OffsetOf(&v.SampleFormat), pkByte);
}

// The blob counts as unchanged when both its pointer and its size match the ones last copied.
// Otherwise the old copy is released and a fresh copy is made if the blob has bytes. An empty or
// null blob leaves the note without a sample. Example: a first play with an 8-byte blob finds
// CopiedFrom empty, copies the 8 bytes and records the blob, and a second play with the same blob
// returns at once.
const TVoice* TSound::NoteTemplate() {
  if (SampleData.Data == CopiedFrom.Data && SampleData.Size == CopiedFrom.Size) return &Voice;
  ReleaseSample();
  if (SampleData.Size > 0 && SampleData.Data != nullptr) {
    SampleCopy = std::make_unique_for_overwrite<uint8_t[]>(size_t(SampleData.Size));
    std::memcpy(SampleCopy.get(), SampleData.Data, size_t(SampleData.Size));
    Voice.SampleData = TJBinary{SampleData.Size, SampleCopy.get()};
  }
  // This is recorded even when nothing was copied, so an unchanged empty blob returns at the first
  // check next time.
  CopiedFrom = SampleData;
  return &Voice;
}

// ForgetSound runs first because it finds voices by Voice.SampleData.Data, so that pointer must
// still be set while it ends them under AudioLock and before the bytes they read are freed.
void TSound::ReleaseSample() {
  ForgetSound(&Voice);
  Voice.SampleData = TJBinary{};
  SampleCopy.reset();
}

// ---- TPlaySound -------------------------------------------------------------

void TPlaySound::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "Sound", OffsetOf(&Sound), pkComponentRef).Holds<TSound>();
  AddProperty(list, "NoteNumber", OffsetOf(&NoteNumber), pkFloat);
  AddProperty(list, "Channel", OffsetOf(&Channel), pkInteger);
  AddProperty(list, "MinReplayGap", OffsetOf(&MinReplayGap), pkFloat);
}

// NoSound returns before the gap check, so silent runs never update LastPlayTime, and a play
// blocked by the gap leaves it unchanged too. LastPlayTime is set before the Sound check, so a
// play with an unset Sound still starts the gap.
void TPlaySound::Execute() {
  const TJApplication& app = *TheApplication;
  if (app.NoSound) return;
  if (MinReplayGap > 0) {
    // LastPlayTime 0 means "never played", so a play at time 0 blocks nothing.
    if (LastPlayTime > 0 && LastPlayTime + MinReplayGap > app.Time) return;
    LastPlayTime = app.Time;
  }
  // The reader lets Sound hold a TSound only; unset plays nothing.
  if (Sound != nullptr) {
    // A length of 0 keeps the sound's own Length, and a volume of 1 leaves its Volume unchanged.
    // The note waits in PendingNotes until FlushNotes.
    EmitNote(static_cast<TSound*>(Sound)->NoteTemplate(), Channel, NoteNumber, 0.0f, 1.0f);
  }
}

// ---- TAudioMixer ------------------------------------------------------------

void TAudioMixer::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  // These are absolute addresses, not offsets into the component, so every TAudioMixer reads and
  // writes the same Settings.
  TMixerSettings& synth = Synthesizer.Settings;
  AddGlobalProperty(list, "MasterVolume", &synth.MasterVolume, pkScalar).Default(1.0f);
  // Channels are numbered from 0, as TPlaySound's Channel counts them.
  for (int32_t i = 0; i < MixerChannelCount; ++i) {
    TChannelSettings& c = synth.Channels[i];
    AddGlobalProperty(list, NumberedName("Channel", i, "Active"), &c.Active, pkBoolean);
    AddGlobalProperty(list, NumberedName("Channel", i, "Volume"), &c.Volume, pkScalar);
    AddGlobalProperty(list, NumberedName("Channel", i, "DelayEnabled"), &c.DelayEnabled, pkBoolean);
    AddGlobalProperty(list, NumberedName("Channel", i, "DelayTime"), &c.DelayTime, pkScalar);
  }
  // Global LFOs are numbered from 1, like a sound's own LFOs.
  for (int32_t k = 0; k < 2; ++k) {
    TLfo& l = synth.GlobalLfos[k];
    AddGlobalProperty(list, NumberedName("GlobalLfo", k + 1, "Active"), &l.Active, pkBoolean);
    AddGlobalProperty(list, NumberedName("GlobalLfo", k + 1, "Bipolar"), &l.Bipolar, pkBoolean);
    AddGlobalProperty(list, NumberedName("GlobalLfo", k + 1, "Waveform"), &l.Waveform, pkByte);
    AddGlobalProperty(list, NumberedName("GlobalLfo", k + 1, "Speed"), &l.Speed, pkFloat);
  }
}

}  // namespace vanu
