// The sound output device on SDL2: the default device, opened for exactly
// the format the mixer produces (SDL converts if the hardware wants another).
#include "platform/audio_device.h"

#include <SDL.h>

namespace vanu {

namespace {

// The open device, and the mixer's callback that SDL's thread calls.
struct TSdlAudioDevice {
  SDL_AudioDeviceID Id = 0;
  TAudioDeviceCallback Callback = nullptr;
  TAudioDeviceCallback Tap = nullptr;
};
TSdlAudioDevice Device;

// 512 frames (11.6 ms) per request: well below the 50 ms the mixer keeps
// ready, so a request never reaches data that is still being written.
constexpr Uint16 DeviceBufferFrames = 512;

void SDLCALL PullFromMixer(void* /*userData*/, Uint8* stream, int bytes) {
  Device.Callback(stream, bytes);
  if (Device.Tap) Device.Tap(stream, bytes);
}

}  // namespace

bool OpenAudioDevice(TAudioDeviceCallback callback, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("could not initialise SDL audio: ") + SDL_GetError();
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = 2;
  wanted.samples = DeviceBufferFrames;
  wanted.callback = PullFromMixer;
  Device.Callback = callback;
  Device.Id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (Device.Id == 0) {
    error = std::string("could not open the SDL audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(Device.Id, 0);
  return true;
}

void CloseAudioDevice() {
  if (Device.Id == 0) return;
  SDL_CloseAudioDevice(Device.Id);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  Device.Id = 0;
  Device.Callback = nullptr;
}

void SetAudioDeviceTap(TAudioDeviceCallback tap) { Device.Tap = tap; }

void RaiseCurrentThreadPriority() { SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH); }

}  // namespace vanu
