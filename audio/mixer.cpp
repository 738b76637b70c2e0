#include "audio/mixer.h"

#include <algorithm>
#include <cstring>

#include "audio/fixed_point.h"
#include "audio/lane_kernels.h"
#include "audio/voice_render.h"

namespace vanu {

namespace {

// The last two stages of a channel: its buffer through the echo when that is
// on, scaled by the channel volume and added into out.
void AddChannelToOutput(TMixerChannel& channel, const int32_t* mix, int32_t* out, int32_t n) {
  const int32_t volume = channel.VolumeInt;
  if (!channel.DelayEnabled) {
    for (int32_t i = 0; i < 2 * n; ++i) out[i] = WrapAdd(out[i], WrapMul(mix[i], volume) / 64);
    return;
  }
  int32_t* ring = channel.EchoRing;
  int32_t read = channel.EchoRead;
  int32_t write = channel.EchoWrite;
  for (int32_t done = 0; done < 2 * n;) {
    const int32_t count =
        std::min({2 * n - done, EchoRingLength - read, EchoRingLength - write});
    LaneKernels->EchoRun(ring + read, ring + write, mix + done, out + done, count, volume);
    done += count;
    read += count;
    if (read >= EchoRingLength) read = 0;
    write += count;
    if (write >= EchoRingLength) write = 0;
  }
  channel.EchoRead = read;
  channel.EchoWrite = write;
}

// One block of at most 882 frames between two control ticks. Every voice
// that sounds is rendered first, so that the filters of different channels'
// voices can run side by side; then each channel pans its voices into the
// channel buffer and adds that, through echo and volume, into out. A channel
// whose VolumeInt is 0 adds silence: its voices and its echo stand still.
void MixBlock(int32_t* out, int32_t n) {
  TSynthesizer& synth = Synthesizer;
  // The main thread may change Active at any time: decide once which
  // channels sound, so that the voices and their blocks stay paired.
  bool sounds[MixerChannelCount];
  TVoice* voices[VoiceCount];
  int32_t count = 0;
  for (int32_t c = 0; c < MixerChannelCount; ++c) {
    const TMixerChannel& channel = synth.Channels[c];
    sounds[c] = channel.Active && (channel.Voices != nullptr || channel.DelayEnabled) &&
                channel.VolumeInt != 0;
    if (!sounds[c]) continue;
    for (TVoice* voice = channel.Voices; voice != nullptr; voice = voice->Next)
      voices[count++] = voice;
  }
  RenderVoices(voices, count, synth.VoiceLanes, n);

  int32_t* mix = synth.ChannelMix;
  int32_t next = 0;
  for (int32_t c = 0; c < MixerChannelCount; ++c) {
    if (!sounds[c]) continue;
    TMixerChannel& channel = synth.Channels[c];
    std::memset(mix, 0, sizeof(int32_t) * 2 * size_t(n));
    for (const TVoice* voice = channel.Voices; voice != nullptr; voice = voice->Next) {
      AddPanned(*voice, LaneColumn(synth.VoiceLanes, next++), mix, n);
    }
    AddChannelToOutput(channel, mix, out, n);
  }
  // At 63 the master stage is skipped: full volume is exact unity.
  if (synth.MasterVolumeInt < 63) {
    for (int32_t i = 0; i < 2 * n; ++i) out[i] = WrapMul(out[i], synth.MasterVolumeInt) / 64;
  }
}

}  // namespace

void MixAudio(int32_t* out, int32_t n) {
  TSynthesizer& synth = Synthesizer;
  if (n <= 0) return;
  int32_t ticks = (synth.TickPosition + n) / ControlTickFrames;
  if (ticks == 0) {
    MixBlock(out, n);
    synth.TickPosition += n;
    return;
  }
  // Cut the request at each control tick: first up to the next tick, then
  // whole ticks, then the rest, which starts the next tick's count.
  int32_t chunk = ControlTickFrames - synth.TickPosition;
  while (chunk > 0) {
    MixBlock(out, chunk);
    if (ticks == 0) break;
    RunControlTick();
    --ticks;
    out += 2 * chunk;
    n -= chunk;
    chunk = std::min(n, ControlTickFrames);
  }
  synth.TickPosition = chunk;
}

}  // namespace vanu
