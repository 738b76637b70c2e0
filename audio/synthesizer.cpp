#include "audio/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/fixed_point.h"
#include "audio/voice_control.h"

namespace vanu {

TSynthesizer Synthesizer;

TSynthesizer::TSynthesizer() { Reset(); }

void TSynthesizer::Reset() {
  MasterVolume = 1.0f;
  MasterVolumeInt = 0;
  std::memset(EchoRings, 0, sizeof(EchoRings));
  for (int32_t i = 0; i < MixerChannelCount; ++i) {
    Channels[i] = TMixerChannel{};
    Channels[i].EchoRing = EchoRings[i];
  }
  Settings = TMixerSettings{};
  for (int32_t i = 0; i < 2; ++i) {
    Channels[i].Active = Settings.Channels[i].Active = 1;
    Channels[i].Volume = Settings.Channels[i].Volume = 0.5f;
    Channels[i].DelayTime = Settings.Channels[i].DelayTime = 0.1f;
  }
  HandedOver = Settings;
  std::fill(std::begin(GlobalLfos), std::end(GlobalLfos), TLfo{});
  std::fill(std::begin(VoicePool), std::end(VoicePool), TVoice{});
  PendingNotes.clear();
  TickPosition = 0;
  std::memset(ChannelMix, 0, sizeof(ChannelMix));
}

namespace {

TVoice* FindFreeVoice() {
  for (TVoice& voice : Synthesizer.VoicePool) {
    if (!voice.Active) return &voice;
  }
  return nullptr;
}

// Samples in a blob: bytes shifted right by SampleFormat bits (1 or 2 bytes a
// sample). The shift is held at 31 so that a strange format can only make the
// count smaller; reads then always stay inside the blob. A blob without bytes
// is treated as no sample.
void PrepareSample(TVoice& voice) {
  if (voice.SampleData.Data == nullptr) voice.SampleData.Size = 0;
  if (voice.SampleData.Size > 0) {
    voice.SampleCount = voice.SampleData.Size >> std::min<int32_t>(voice.SampleFormat, 31);
  }
}

void StartNote(const TNoteEmitEntry& entry) {
  if (entry.Channel < 0 || entry.Channel >= MixerChannelCount) return;
  TMixerChannel& channel = Synthesizer.Channels[entry.Channel];
  if (!channel.Active) return;
  // A note length that is not finite counts as the sound's own length; a
  // note that would still never end is not started, since it would hold its
  // voice for the rest of the game.
  const float length =
      entry.Length != 0.0f && std::isfinite(entry.Length) ? entry.Length : entry.Template->Length;
  if (!std::isfinite(length)) return;
  TVoice* voice = FindFreeVoice();
  if (voice == nullptr) return;

  // The template's run-time fields are zero, so the copy starts every phase,
  // position, filter pole, envelope and LFO afresh.
  *voice = *entry.Template;
  voice->Active = 1;
  voice->NoteNumber = entry.NoteNumber;
  voice->Length = length;
  voice->Volume *= entry.Volume;
  PrepareSample(*voice);
  StoreModulationBases(*voice);
  ApplyModulations(*voice, 0.0f, Synthesizer.GlobalLfos);
  ComputeVoiceRates(*voice);

  voice->Next = channel.Voices;
  channel.Voices = voice;
}

// DelayTime · 88200 frames behind the write position, held inside the ring
// whatever DelayTime holds (0 and 1 both give the full 2 s).
int32_t EchoReadPosition(int32_t echoWrite, float delayTime) {
  const int64_t delay = 2 * int64_t(TruncateLow32(double(delayTime) * EchoRingFrames));
  int64_t read = (int64_t(echoWrite) - delay) % EchoRingLength;
  if (read < 0) read += EchoRingLength;
  return int32_t(read);
}

// Frees the voice *link points to and unlinks it from its channel's list.
void FreeVoice(TVoice** link) {
  TVoice* voice = *link;
  voice->Active = 0;
  *link = voice->Next;
  voice->Next = nullptr;
}

// Advances the channel's voices by one tick; frees those whose time is up.
void TickVoices(TMixerChannel& channel) {
  TVoice** link = &channel.Voices;
  while (TVoice* voice = *link) {
    if (voice->ElapsedTime >= voice->Length) {
      FreeVoice(link);
      continue;
    }
    float dt = ControlTickSeconds;
    if (voice->ElapsedTime + ControlTickSeconds > voice->Length) {
      dt = voice->Length - voice->ElapsedTime;
    }
    voice->ElapsedTime += dt;
    ApplyModulations(*voice, dt, Synthesizer.GlobalLfos);
    ComputeVoiceRates(*voice);
    link = &voice->Next;
  }
}

// The hand-over of the mixer settings: on the main thread, with AudioLock
// held, the audio thread's copy (which MixAudio reads under the same lock)
// becomes what the game set. Reset aside, only here are those fields written.
void HandOverSettings() {
  TSynthesizer& synth = Synthesizer;
  synth.HandedOver = synth.Settings;
  synth.MasterVolume = synth.Settings.MasterVolume;
  for (int32_t i = 0; i < MixerChannelCount; ++i) {
    const TChannelSettings& set = synth.Settings.Channels[i];
    TMixerChannel& channel = synth.Channels[i];
    channel.Active = set.Active;
    channel.Volume = set.Volume;
    channel.DelayEnabled = set.DelayEnabled;
    channel.DelayTime = set.DelayTime;
  }
  // The parameters only: the LFOs run on from where they are.
  for (int32_t k = 0; k < 2; ++k) {
    TLfo& lfo = synth.GlobalLfos[k];
    const float value = lfo.Value, phase = lfo.Phase;
    lfo = synth.Settings.GlobalLfos[k];
    lfo.Value = value;
    lfo.Phase = phase;
  }
}

}  // namespace

void EmitNote(const TVoice* sound, int32_t channel, float noteNumber, float length, float volume) {
  if (sound == nullptr) return;
  Synthesizer.PendingNotes.push_back(TNoteEmitEntry{sound, noteNumber, length, volume, channel});
}

void FlushNotes() {
  const bool changed = !(Synthesizer.Settings == Synthesizer.HandedOver);
  if (Synthesizer.PendingNotes.empty() && !changed) return;
  std::lock_guard<std::mutex> lock(Synthesizer.AudioLock);
  // First, so that a note sounds on a channel the same frame switched on.
  if (changed) HandOverSettings();
  for (const TNoteEmitEntry& entry : Synthesizer.PendingNotes) StartNote(entry);
  Synthesizer.PendingNotes.clear();
}

void ForgetSound(const TVoice* sound) {
  std::erase_if(Synthesizer.PendingNotes,
                [sound](const TNoteEmitEntry& entry) { return entry.Template == sound; });
  const uint8_t* sample = sound->SampleData.Data;
  if (sample == nullptr) return;
  std::lock_guard<std::mutex> lock(Synthesizer.AudioLock);
  for (TMixerChannel& channel : Synthesizer.Channels) {
    TVoice** link = &channel.Voices;
    while (TVoice* voice = *link) {
      if (voice->SampleData.Data == sample) {
        FreeVoice(link);
      } else {
        link = &voice->Next;
      }
    }
  }
}

void RunControlTick() {
  Synthesizer.MasterVolumeInt = TruncateLow32(double(Synthesizer.MasterVolume) * 63.0);
  for (TMixerChannel& channel : Synthesizer.Channels) {
    if (!channel.Active || channel.Voices == nullptr) continue;
    channel.VolumeInt = TruncateLow32(double(channel.Volume) * 63.0);
    if (channel.DelayEnabled) {
      channel.EchoRead = EchoReadPosition(channel.EchoWrite, channel.DelayTime);
    }
    // Once per busy channel: with k busy channels the global LFOs run k
    // times as fast, and they stand still while no channel has voices.
    for (TLfo& lfo : Synthesizer.GlobalLfos) {
      if (lfo.Active) UpdateLfo(lfo, ControlTickSeconds);
    }
    TickVoices(channel);
  }
}

}  // namespace vanu
