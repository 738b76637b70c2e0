// The synthesiser's process-wide state and its note control: the voice pool,
// the 16 mixer channels with their echo rings, the global LFOs and master
// volume, the notes waiting to start, and the control tick.
//
// Threads: EmitNote and FlushNotes run on the main thread; MixAudio (which
// runs the control tick) on the audio thread with AudioLock held. FlushNotes
// is the only other holder of AudioLock. The mixer settings have two copies:
// Settings, which the mixer component writes on the main thread, and the
// fields of the same names in the synthesiser (MasterVolume, each channel's
// Active, Volume, DelayEnabled, DelayTime, the global LFOs' parameters),
// which the audio thread reads. FlushNotes hands the first to the second
// under AudioLock when they changed.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "audio/synth_limits.h"
#include "audio/voice.h"
#include "audio/voice_render.h"

namespace vanu {

struct TMixerChannel {
  uint8_t Active = 0;         // boolean
  float Volume = 0;           // 0..1
  TVoice* Voices = nullptr;   // sounding voices, most recently started first
  int32_t VolumeInt = 0;      // 0..63, set at each control tick
  uint8_t DelayEnabled = 0;   // boolean
  float DelayTime = 0;        // 0..1, fraction of the 2 s echo ring
  int32_t* EchoRing = nullptr;  // EchoRingLength values, interleaved left, right
  int32_t EchoWrite = 0;      // index into EchoRing, always even
  int32_t EchoRead = 0;       // index into EchoRing, always even
};

// A note requested on the main thread, started by the next FlushNotes.
struct TNoteEmitEntry {
  const TVoice* Template = nullptr;  // the parameter block of a sound
  float NoteNumber = 0;              // 69 is 440 Hz
  float Length = 0;                  // seconds; 0 keeps the sound's Length
  float Volume = 0;                  // multiplies the sound's Volume
  int32_t Channel = 0;               // mixer channel 0..15
};

// A channel's settings as the game sets them.
struct TChannelSettings {
  uint8_t Active = 0;        // boolean
  float Volume = 0;          // 0..1
  uint8_t DelayEnabled = 0;  // boolean
  float DelayTime = 0;       // 0..1, fraction of the 2 s echo ring
  bool operator==(const TChannelSettings&) const = default;
};

// The mixer's settings as the game sets them: the mixer component's
// properties write here, on the main thread only.
struct TMixerSettings {
  float MasterVolume = 1.0f;  // 0..1
  TChannelSettings Channels[MixerChannelCount];
  TLfo GlobalLfos[2];  // their parameters; Value and Phase stay 0
  bool operator==(const TMixerSettings&) const = default;
};

struct TSynthesizer {
  TMixerSettings Settings;     // main thread: what the game set
  TMixerSettings HandedOver;   // main thread: what the audio thread was last given
  float MasterVolume = 1.0f;    // 0..1
  int32_t MasterVolumeInt = 0;  // 0..63, set at each control tick
  TMixerChannel Channels[MixerChannelCount];
  TLfo GlobalLfos[2];
  TVoice VoicePool[VoiceCount];
  std::vector<TNoteEmitEntry> PendingNotes;  // main thread only
  std::mutex AudioLock;
  int32_t TickPosition = 0;     // frames mixed since the last control tick
  int32_t ChannelMix[MaxRenderFrames * OutputChannels];  // one channel's block
  TVoiceLanes VoiceLanes;       // each voice's block before panning
  int32_t EchoRings[MixerChannelCount][EchoRingLength];

  TSynthesizer();

  // Back to the start-up state: every voice free and unlinked, no pending
  // notes, rings zeroed, channels 0 and 1 active at volume 0.5 with a delay
  // time of 0.1, every other channel setting zero, master volume 1, global
  // LFOs zero, in both copies of the settings. Only while no audio thread
  // runs (tests, program start).
  void Reset();
};

// The one synthesiser of the process (about 11 MB, mostly echo rings).
extern TSynthesizer Synthesizer;

// Queues a note of `sound` (a sound's parameter block, which must outlive the
// note) on `channel`. Takes no lock. A null sound is ignored.
void EmitNote(const TVoice* sound, int32_t channel, float noteNumber, float length, float volume);

// Under AudioLock: hands the mixer settings to the audio thread when the
// game changed them since the last call, then starts every queued note, in
// the order emitted; returns at once when there is neither. A note whose
// channel is outside 0..15 or not active, or for which no voice is free, is
// dropped without a message.
void FlushNotes();

// Call before a sound's parameter block or its sample bytes go away (the
// sound is destroyed, or its sample replaced): drops its queued notes and,
// under AudioLock, ends the voices playing its sample, so the audio thread
// never reads freed bytes. Voices without a sample own copies of everything
// they use and play on.
void ForgetSound(const TVoice* sound);

// The control tick, run by MixAudio every 882 frames with AudioLock held:
// master and channel volumes, echo read positions, the global LFOs (advanced
// 0.02 s once per busy channel), and for each voice its time, envelopes,
// LFOs, modulation and rates; voices past their Length are freed.
void RunControlTick();

}  // namespace vanu
