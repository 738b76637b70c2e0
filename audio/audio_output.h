// Audio output: moves the mixer's output to the sound device. The device
// plays a looping ring of 8820 bytes (2205 frames, 50 ms of 16-bit stereo)
// and advances a play cursor; a refill thread wakes every 6 ms and fills the
// part of the ring the cursor has just passed, about 50 ms ahead of the
// listener. AudioLock is held only around MixAudio, so FlushNotes waits at
// most one mix pass.
//
// Headless runs (capture tool, tests) open no device and start no thread:
// RenderAudioFrames plays the ring and runs the refill passes on the
// caller's own clock, giving exactly what a device would have played.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "audio/synth_limits.h"

namespace vanu {

constexpr int32_t OutputFrameBytes = 4;                             // int16 left, right
constexpr int32_t OutputRingBytes = 8820;                           // 50 ms
constexpr int32_t OutputRingFrames = OutputRingBytes / OutputFrameBytes;  // 2205
constexpr int32_t MinPassFrames = 44;                               // 1 ms: less waits
constexpr int32_t MaxPassFrames = OutputRingFrames;
constexpr int32_t RefillSleepMilliseconds = 6;

struct TAudioOutput {
  int16_t Ring[OutputRingBytes / 2] = {};
  // Byte offset the device plays next, always a multiple of 4. Written by the
  // device's thread after it has read the bytes before it.
  std::atomic<int32_t> PlayCursor{0};
  int32_t WritePosition = 0;  // byte offset up to which the ring is filled
  int32_t MixBuffer[MaxPassFrames * OutputChannels] = {};
  std::atomic<bool> StopFlag{false};
  std::thread RefillThread;
  bool DeviceOpen = false;
  bool Virtual = false;  // headless: no device; the caller plays the ring (RenderAudioFrames)
};

// The one output of the process.
extern TAudioOutput AudioOutput;

// The ring stretch [offset, offset + bytes) as one region and, when it runs
// past the end, a second one from offset 0.
struct TRingRegions {
  int32_t FirstOffset;
  int32_t FirstBytes;
  int32_t SecondBytes;
};
TRingRegions RingRegions(int32_t offset, int32_t bytes);

// Mix values to 16-bit samples, 2·frames values: value/256 rounded toward
// zero, clipped to -32768..32767.
void ConvertTo16(const int32_t* mix, int16_t* out, int32_t frames);

// One pass of the refill thread for the given play cursor: mixes the frames
// between the write position and the cursor (none when fewer than 44, at
// most 2205) under AudioLock, converts them into the ring (in two regions
// when the stretch wraps) and advances the write position. Returns the bytes
// written, 0 when the pass waited.
int32_t RefillPass(int32_t playCursor);

// Copies `bytes` bytes (a multiple of 4) from the ring at the play cursor
// into stream and advances the cursor: the device's side of the ring.
void PlayFromRing(uint8_t* stream, int32_t bytes);

// Opens the sound device and starts the refill thread; true when sound
// plays. Without a usable device: one warning line on stderr naming the
// failed step and the system's reason, and false (the caller then plays silently,
// as with -s). Nothing but true while started or while the output is virtual.
bool StartAudioOutput();

// Sets the stop flag, waits for the refill thread to end and closes the
// device; nothing when the output was not started.
void StopAudioOutput();

// The device step RenderAudioFrames plays between two refill passes: the
// request size of the real device (11.6 ms), at least the 44 frames a pass
// needs and well below the 2205 frames of the ring. Sound played in pieces
// of whole steps is the same as played at once.
inline constexpr int32_t HeadlessStepFrames = 512;

// Headless: plays `frames` frames from the ring into out (interleaved
// stereo) in HeadlessStepFrames steps, running one refill pass after each, just as
// the device and the refill thread would. The first 2205 frames are the
// ring's initial silence. Only while no device is open.
void RenderAudioFrames(int16_t* out, int32_t frames);

// Back to a silent ring with both positions at 0. Only while no device is open.
void ResetAudioOutput();

// Headless runs switch the output to virtual before the application starts
// it: StartAudioOutput then opens no device and starts no thread, and the
// caller plays the ring on its own clock with RenderAudioFrames. Only while
// no device is open.
void UseVirtualAudioOutput(bool on);

}  // namespace vanu
