// The game's clock: real time since start-up, or a virtual clock that only
// its caller advances, for deterministic headless runs.
#pragma once

#include <cstdint>

namespace vanu {

// Seconds since PlatformInit (since program start before it), computed in
// double precision and rounded to float. With the virtual clock: the time the
// caller has advanced it to. Safe from any thread.
float GetTime();

// Restarts the clock at 0 (the virtual one too); PlatformInit does this.
void StartClock();

// Yields the thread for ms milliseconds; returns at once for ms <= 0 and
// with the virtual clock (whose time only the caller advances).
void SleepMilliseconds(int32_t ms);

// Switches GetTime to a virtual clock starting at 0, for deterministic
// headless runs, or back to the real clock; AdvanceVirtualClock moves the
// virtual clock forward by the given seconds.
void UseVirtualClock(bool on);
void AdvanceVirtualClock(double seconds);

}  // namespace vanu
