// The sound output device: 16-bit signed stereo PCM at 44100 frames per
// second, pulled by the device through a callback on its own thread. One
// device at a time. Also the priority of a thread that feeds it.
#pragma once

#include <cstdint>
#include <string>

namespace vanu {

// Called on the device's thread whenever it needs `bytes` more bytes
// (interleaved left, right int16 frames; bytes is a multiple of 4). It must
// fill them all, quickly, without allocating or blocking for long.
using TAudioDeviceCallback = void (*)(uint8_t* stream, int32_t bytes);

// Opens the default output device and starts it pulling from callback.
// Returns false with the failed step, naming what was tried, and the
// system's reason in `error` ("could not open the SDL audio device: ...",
// "could not open the waveOut device: ..."), the device then closed.
bool OpenAudioDevice(TAudioDeviceCallback callback, std::string& error);

// Shows tap every block the device is given, right after the callback has
// filled it, on the device's thread; null removes it. Tests record what a
// device without a recording of its own (waveOut) was handed.
void SetAudioDeviceTap(TAudioDeviceCallback tap);

// Stops the callbacks (none runs after it returns) and closes the device;
// nothing when no device is open.
void CloseAudioDevice();

// Raises the calling thread above normal priority where the system allows
// it; a refusal is ignored, the thread then runs at normal priority.
void RaiseCurrentThreadPriority();

}  // namespace vanu
