#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clock.h"

namespace vanu {

namespace {

using TSteadyClock = std::chrono::steady_clock;

struct TClockState {
  TSteadyClock::time_point Start = TSteadyClock::now();
  // Atomic so that GetTime may be read from the audio thread while the main
  // thread advances the virtual clock.
  std::atomic<bool> Virtual{false};
  std::atomic<double> VirtualSeconds{0.0};
};

TClockState Clock;

}  // namespace

// Called by PlatformInit: time counts from here.
void StartClock() {
  Clock.Start = TSteadyClock::now();
  Clock.VirtualSeconds.store(0.0);
}

float GetTime() {
  if (Clock.Virtual.load(std::memory_order_relaxed))
    return static_cast<float>(Clock.VirtualSeconds.load(std::memory_order_relaxed));
  const std::chrono::duration<double> elapsed = TSteadyClock::now() - Clock.Start;
  return static_cast<float>(elapsed.count());
}

void SleepMilliseconds(int32_t ms) {
  if (ms <= 0 || Clock.Virtual.load(std::memory_order_relaxed)) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void UseVirtualClock(bool on) {
  Clock.VirtualSeconds.store(0.0);
  Clock.Virtual.store(on);
}

void AdvanceVirtualClock(double seconds) {
  Clock.VirtualSeconds.store(Clock.VirtualSeconds.load() + seconds);
}

}  // namespace vanu
