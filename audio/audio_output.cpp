#include "audio/audio_output.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "audio/mixer.h"
#include "audio/synthesizer.h"
#include "core/fatal.h"
#include "platform/audio_device.h"

namespace vanu {

TAudioOutput AudioOutput;

namespace {

void RefillUntilStopped() {
  RaiseCurrentThreadPriority();
  while (!AudioOutput.StopFlag.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(RefillSleepMilliseconds));
    RefillPass(AudioOutput.PlayCursor.load(std::memory_order_acquire));
  }
}

}  // namespace

TRingRegions RingRegions(int32_t offset, int32_t bytes) {
  const int32_t first = std::min(bytes, OutputRingBytes - offset);
  return TRingRegions{offset, first, bytes - first};
}

// The ring's samples are shared with the device callback, which reads the
// very samples a pass writes when it falls behind (it then plays whatever
// the ring holds, as a looping buffer does). Each sample is therefore one
// relaxed atomic access, read and written whole; on the processors we run
// on that is a plain 16-bit move.
void ConvertTo16(const int32_t* mix, int16_t* out, int32_t frames) {
  for (int32_t i = 0; i < 2 * frames; ++i) {
    const auto sample = int16_t(std::clamp(mix[i] / 256, -32768, 32767));
    std::atomic_ref<int16_t>(out[i]).store(sample, std::memory_order_relaxed);
  }
}

int32_t RefillPass(int32_t playCursor) {
  TAudioOutput& output = AudioOutput;
  assert(playCursor >= 0 && playCursor < OutputRingBytes && playCursor % OutputFrameBytes == 0);
  int32_t bytes = playCursor - output.WritePosition;
  if (output.WritePosition > playCursor) bytes += OutputRingBytes;
  int32_t frames = bytes / OutputFrameBytes;
  if (frames < MinPassFrames) return 0;
  frames = std::min(frames, MaxPassFrames);

  std::memset(output.MixBuffer, 0, sizeof(int32_t) * OutputChannels * size_t(frames));
  {
    std::lock_guard<std::mutex> lock(Synthesizer.AudioLock);
    MixAudio(output.MixBuffer, frames);
  }
  const TRingRegions regions = RingRegions(output.WritePosition, bytes);
  const int32_t firstFrames = regions.FirstBytes / OutputFrameBytes;
  ConvertTo16(output.MixBuffer, output.Ring + regions.FirstOffset / 2, firstFrames);
  if (regions.SecondBytes > 0) {
    ConvertTo16(output.MixBuffer + OutputChannels * firstFrames, output.Ring,
                regions.SecondBytes / OutputFrameBytes);
  }
  output.WritePosition = (output.WritePosition + bytes) % OutputRingBytes;
  return bytes;
}

void PlayFromRing(uint8_t* stream, int32_t bytes) {
  int32_t cursor = AudioOutput.PlayCursor.load(std::memory_order_relaxed);
  // Sample by sample, each read whole (see ConvertTo16).
  for (int32_t i = 0; i + 1 < bytes; i += 2) {
    const int16_t sample = std::atomic_ref<int16_t>(AudioOutput.Ring[cursor / 2]).load(std::memory_order_relaxed);
    std::memcpy(stream + i, &sample, 2);
    cursor += 2;
    if (cursor == OutputRingBytes) cursor = 0;
  }
  // Release: the refill pass that reads this cursor overwrites only bytes
  // this copy has finished with.
  AudioOutput.PlayCursor.store(cursor, std::memory_order_release);
}

bool StartAudioOutput() {
  if (AudioOutput.DeviceOpen || AudioOutput.Virtual) return true;
  std::string error;
  if (!OpenAudioDevice(PlayFromRing, error)) {
    // A game is still worth playing without sound: say so once and go on.
    std::fprintf(stderr, "VANU Warning: %s; playing without sound\n", error.c_str());
    std::fflush(stderr);
    return false;
  }
  AudioOutput.DeviceOpen = true;
  AudioOutput.StopFlag.store(false);
  AudioOutput.RefillThread = std::thread(RefillUntilStopped);
  return true;
}

void StopAudioOutput() {
  if (AudioOutput.RefillThread.joinable()) {
    AudioOutput.StopFlag.store(true);
    AudioOutput.RefillThread.join();
  }
  if (AudioOutput.DeviceOpen) {
    CloseAudioDevice();
    AudioOutput.DeviceOpen = false;
  }
}

void RenderAudioFrames(int16_t* out, int32_t frames) {
  assert(!AudioOutput.DeviceOpen && "the device plays the ring while it is open");
  while (frames > 0) {
    const int32_t step = std::min(frames, HeadlessStepFrames);
    PlayFromRing(reinterpret_cast<uint8_t*>(out), step * OutputFrameBytes);
    RefillPass(AudioOutput.PlayCursor.load());
    out += OutputChannels * step;
    frames -= step;
  }
}

void ResetAudioOutput() {
  assert(!AudioOutput.DeviceOpen && "the device plays the ring while it is open");
  std::memset(AudioOutput.Ring, 0, sizeof(AudioOutput.Ring));
  AudioOutput.PlayCursor.store(0);
  AudioOutput.WritePosition = 0;
}

void UseVirtualAudioOutput(bool on) {
  assert(!AudioOutput.DeviceOpen && "the device plays the ring while it is open");
  AudioOutput.Virtual = on;
}

}  // namespace vanu
