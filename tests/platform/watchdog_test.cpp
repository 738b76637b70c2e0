// The watchdog's decisions, on a clock the test drives.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include "platform/watchdog.h"

namespace vanu {
namespace {

using A = TWatchdogAction;

// One observation fed to WatchdogLook: the test's clock in seconds, the frame counter seen at that
// moment, whether a quit signal has been noted, and the action that look must return.
struct TLook {
  double Now;
  uint64_t Beats;
  bool Signalled;
  A Expected;
};

// A scenario played on a fresh state; Limit becomes LimitSeconds before the first look.
struct TCase {
  const char* Name;
  double Limit;
  std::vector<TLook> Looks;  // in time order; the watch began at time 0
};

// The looks of one case share a state, so each expected action depends on every earlier look; in
// the second case the count is first seen as 1 at 0.25, so at 1.25 the frame has run 1.0 seconds,
// reaching the limit of 1, and StopForLimit follows; in the signal case, noted at 0.25, the stop
// comes at 0.5.
TEST(Watchdog, DecidesFromFramesTimeAndSignals) {
  const TCase cases[] = {
      {"frames that end in time are left alone", 1,
       {{0.125, 1, false, A::None}, {0.5, 2, false, A::None}, {0.875, 3, false, A::None}, {1.25, 4, false, A::None}}},
      {"a frame past the limit is stopped, counting from its own start", 1,
       {{0.25, 1, false, A::None}, {1.0, 1, false, A::LookForQuit}, {1.25, 1, false, A::StopForLimit},
        {1.5, 1, false, A::StopForLimit}}},
      {"a frame beginning withdraws the stop", 1,
       {{0.125, 1, false, A::None}, {1.25, 1, false, A::StopForLimit}, {1.375, 2, false, A::None}}},
      {"limit 0 never stops, however long the frame", 0,
       {{0.125, 1, false, A::None}, {0.75, 1, false, A::LookForQuit}, {100, 1, false, A::LookForQuit},
        {100000, 1, false, A::LookForQuit}}},
      {"the start of the game (no frame yet) has the limit of a frame", 1,
       {{0.75, 0, false, A::LookForQuit}, {1.125, 0, false, A::StopForLimit}, {1.25, 1, false, A::None}}},
      {"a late frame looks for a closed window four times a second", 0,
       {{0.125, 1, false, A::None}, {0.75, 1, false, A::LookForQuit}, {0.875, 1, false, A::None},
        {0.9375, 1, false, A::None}, {1.0, 1, false, A::LookForQuit}}},
      {"a signal stops a frame that does not end within the grace", 0,
       {{0.125, 1, false, A::None}, {0.25, 1, true, A::None}, {0.375, 1, true, A::None},
        {0.5, 1, true, A::StopForSignal}}},
      {"a signal given long into a stuck frame still gets its grace", 0,
       {{0.125, 1, false, A::None}, {20, 1, true, A::LookForQuit}, {20.125, 1, true, A::None},
        {20.25, 1, true, A::StopForSignal}}},
      {"a stop nobody answers ends the process", 1,
       {{0.125, 1, false, A::None}, {1.125, 1, false, A::StopForLimit}, {6.0, 1, false, A::StopForLimit},
        {6.125, 1, false, A::GiveUp}}},
      {"a signal's stop nobody answers ends the process within a second", 0,
       {{0.125, 1, true, A::None}, {0.375, 1, true, A::StopForSignal}, {0.75, 1, true, A::StopForSignal},
        {0.875, 1, true, A::GiveUp}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new state per case keeps one scenario's frame start, signal time and stop time out of the
    // next.
    TWatchdogState state;
    state.LimitSeconds = c.Limit;
    for (const TLook& look : c.Looks) {
      // Tracing the time as well as the name points at the failing look within its case.
      SCOPED_TRACE(look.Now);
      EXPECT_EQ(WatchdogLook(state, look.Now, look.Beats, look.Signalled), look.Expected);
    }
  }
}

// Where nothing can answer a stop (a driver call), a signal still ends the
// process within a second, naming what was busy.
TEST(WatchdogDeathTest, AStopNobodyAnswersNamesWhatWasBusy) {
  // Runs in the death test's child, where the endless sleep stands for a call that never returns,
  // so only the watchdog can end the process; the note names the work that the final message must
  // quote.
  auto stuck = [] {
    InstallQuitSignalHandlers();
    // A limit of 0 turns the frame limit off, so the exit can come only through the signal's path.
    SetMaxFrameSeconds(0);
    StartWatchdog();
    const TRunningNote note("compiling the shader Glow");
#ifdef _WIN32
    NoteQuitSignal(SIGTERM);  // what closing the console notes; no signal exists to raise
#else
    std::raise(SIGTERM);
#endif
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  EXPECT_EXIT(stuck(), testing::ExitedWithCode(1),
              "VANU Error: the game did not answer a stop and was ended while compiling the shader Glow");
}

}  // namespace
}  // namespace vanu
