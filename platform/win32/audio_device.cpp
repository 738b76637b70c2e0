// The sound output device on waveOut: the default device (the wave mapper,
// which converts if the hardware wants another format), fed by a thread of
// our own. A few blocks are queued at once; each one the device has played
// is filled again through the callback and queued behind the others, so the
// device pulls at its own pace, as a device callback would.
#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/audio_device.h"

namespace vanu {

namespace {

// 4 blocks of 512 frames (11.6 ms each, 46 ms queued): below the 50 ms the
// mixer keeps ready, so a block is never filled from data still being
// written, and enough that a late wake-up of the feeder is not heard.
constexpr int BlockCount = 4;
constexpr int BlockFrames = 512;
constexpr int BlockBytes = BlockFrames * 4;

// The open device and its feeder. Blocks and headers belong to the feeder
// while it runs; the main thread touches them only before it starts and
// after it has been joined.
struct TWaveOutDevice {
  HWAVEOUT Out = nullptr;
  HANDLE BlockDone = nullptr;  // set by the device when a block has played
  WAVEHDR Headers[BlockCount] = {};
  uint8_t Blocks[BlockCount][BlockBytes] = {};
  TAudioDeviceCallback Callback = nullptr;
  std::atomic<TAudioDeviceCallback> Tap{nullptr};
  std::atomic<bool> Stop{false};
  std::thread Feeder;
};
TWaveOutDevice Device;

void FillAndQueue(WAVEHDR& header) {
  auto* block = reinterpret_cast<uint8_t*>(header.lpData);
  Device.Callback(block, BlockBytes);
  if (TAudioDeviceCallback tap = Device.Tap.load()) tap(block, BlockBytes);
  header.dwFlags &= ~WHDR_DONE;
  waveOutWrite(Device.Out, &header, sizeof header);
}

// Feeder thread: queues every block once, then refills each as it comes
// back. The wait has a limit so a stop is seen even if a wake-up is lost.
void FeedDevice() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  for (WAVEHDR& header : Device.Headers) FillAndQueue(header);
  while (!Device.Stop.load()) {
    WaitForSingleObject(Device.BlockDone, 100);
    for (WAVEHDR& header : Device.Headers)
      if ((header.dwFlags & WHDR_DONE) && !Device.Stop.load()) FillAndQueue(header);
  }
}

std::string WaveOutReason(MMRESULT result) {
  char text[MAXERRORLENGTH] = {};
  if (waveOutGetErrorTextA(result, text, sizeof text) != MMSYSERR_NOERROR)
    return "error " + std::to_string(result);
  std::string reason = text;
  // The message goes on after it: no full stop or exclamation mark inside.
  while (!reason.empty() && (reason.back() == '.' || reason.back() == '!')) reason.pop_back();
  return reason;
}

// Returns the blocks, unprepares them and closes the device.
void CloseWaveOut() {
  waveOutReset(Device.Out);
  for (WAVEHDR& header : Device.Headers)
    if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(Device.Out, &header, sizeof header);
  waveOutClose(Device.Out);
  Device.Out = nullptr;
  CloseHandle(Device.BlockDone);
  Device.BlockDone = nullptr;
}

}  // namespace

bool OpenAudioDevice(TAudioDeviceCallback callback, std::string& error) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = 44100;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = 44100 * 4;
  Device.BlockDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  const MMRESULT opened = waveOutOpen(&Device.Out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(Device.BlockDone),
                                      0, CALLBACK_EVENT);
  if (opened != MMSYSERR_NOERROR) {
    error = "could not open the waveOut device: " + WaveOutReason(opened);
    Device.Out = nullptr;
    CloseHandle(Device.BlockDone);
    Device.BlockDone = nullptr;
    return false;
  }
  for (int i = 0; i < BlockCount; ++i) {
    WAVEHDR& header = Device.Headers[i];
    header = WAVEHDR{};
    header.lpData = reinterpret_cast<LPSTR>(Device.Blocks[i]);
    header.dwBufferLength = BlockBytes;
    const MMRESULT prepared = waveOutPrepareHeader(Device.Out, &header, sizeof header);
    if (prepared != MMSYSERR_NOERROR) {
      error = "could not prepare a waveOut block: " + WaveOutReason(prepared);
      CloseWaveOut();
      return false;
    }
  }
  // The refill thread sleeps 6 ms at a time: without a 1 ms timer its
  // sleeps would last a whole 15.6 ms tick.
  timeBeginPeriod(1);
  Device.Callback = callback;
  Device.Stop.store(false);
  Device.Feeder = std::thread(FeedDevice);
  return true;
}

void CloseAudioDevice() {
  if (!Device.Out) return;
  Device.Stop.store(true);
  SetEvent(Device.BlockDone);
  Device.Feeder.join();
  CloseWaveOut();
  timeEndPeriod(1);
  Device.Callback = nullptr;
}

void SetAudioDeviceTap(TAudioDeviceCallback tap) { Device.Tap.store(tap); }

void RaiseCurrentThreadPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL); }

}  // namespace vanu
