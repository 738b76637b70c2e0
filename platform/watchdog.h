// Stopping code that never returns. Compiled code, a Repeat and the render
// passes can loop without end (while (1), a Count of 2^31 - 1), and while
// they do the message loop reads no events, so neither closing the window nor
// a signal would reach the game. Those loops test one flag on every turn; the
// watchdog, a thread of its own, raises it:
//   - when a frame has run longer than the limit (MaxFrameSeconds);
//   - when SIGINT or SIGTERM came and the frame does not end;
//   - every quarter second while a frame is late, asking the loop to look
//     for a closed window (only the main thread may read the window's events).
// The loop that sees the flag calls AnswerInterrupt, which either goes back
// to the loop or ends the game with one message naming what was running.
//
// Threads: the watchdog thread writes the flag and the reason; the main
// thread tests the flag, answers it and beats once per frame. The quit
// signals only set an atomic. Nothing else is shared.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace vanu {

class TJComponent;

// What the watchdog asks of the main thread, and why.
enum class TWatchdogAction : int32_t {
  None,
  LookForQuit,      // a frame is late: see whether the window was closed
  StopForLimit,     // the frame has run longer than MaxFrameSeconds
  StopForSignal,    // SIGINT or SIGTERM came and the frame did not end
  GiveUp,           // a stop was asked for and nothing answered it
};

// Raised by the watchdog, cleared by AnswerInterrupt. One relaxed load is
// all a loop pays while nothing is wrong.
extern std::atomic<bool> InterruptFlag;

inline bool InterruptRequested() { return InterruptFlag.load(std::memory_order_relaxed); }

// Called on the main thread by a loop that saw InterruptRequested, with the
// component whose code or list the loop runs. Returns when there is nothing
// to stop for (the window was not closed); otherwise ends the game with
// FatalError("<component> did not return: <why>"), after which the usual
// cleanup closes the window, restores the display mode and stops the sound.
// After a signal no message box is shown: whoever sent it is not at the game.
[[gnu::cold, gnu::noinline]] void AnswerInterrupt(const TJComponent* running);
// The same for a loop that runs no component (a wait for a file, say):
// the message is "<doing> did not end: <why>".
[[gnu::cold, gnu::noinline]] void AnswerInterruptWhile(const std::string& doing);

// What the main thread is busy with where no loop can test the flag (a
// driver compiling a shader, producing content, writing a file), named by
// the message of a stop that nothing answers. Notes nest: the innermost
// holds until it goes. Given a component it costs two atomic operations
// and allocates nothing.
class TRunningNote {
 public:
  explicit TRunningNote(const TJComponent* running);
  explicit TRunningNote(std::string doing);
  ~TRunningNote();
  TRunningNote(const TRunningNote&) = delete;
  TRunningNote& operator=(const TRunningNote&) = delete;

 private:
  bool ForComponent;
  const TJComponent* OuterComponent;
  std::string OuterDoing;
};

// ---- The watchdog's decisions, apart from its thread (tests drive them on a
// clock of their own) ------------------------------------------------------

// Seconds after which a late frame is asked to look for a closed window, and
// how often; how long a frame may go on after a quit signal; how long a stop
// may go unanswered before the process is ended without cleanup.
inline constexpr double LookForQuitAfter = 0.5;
inline constexpr double LookForQuitEvery = 0.25;
inline constexpr double SignalGraceSeconds = 0.25;
inline constexpr double GiveUpSeconds = 5.0;
// A quit signal promises an end within about a second: its stop is given
// up on sooner.
inline constexpr double SignalGiveUpSeconds = 0.5;

struct TWatchdogState {
  double LimitSeconds = 10;   // a frame's longest run; 0: no limit
  uint64_t Beats = 0;         // frames begun, as last seen
  double FrameStart = 0;      // when that count was first seen (or the watch began)
  double SignalTime = -1;     // when a quit signal was first seen, -1 none
  double StopSince = -1;      // when a stop was first asked for, -1 none
  double LastLook = -1;       // when LookForQuit was last asked for
};

// One look at time `now` (seconds, any monotonic origin), given the frames
// begun so far and whether a quit signal came. The start of the game
// (content, OnBegin) counts as a frame of its own: it has the same limit.
// What waits for the player (the options dialog, a message box) stops the
// watchdog meanwhile.
TWatchdogAction WatchdogLook(TWatchdogState& state, double now, uint64_t beats, bool signalled);

// ---- Control (main thread) ------------------------------------------------

// The frame limit for the next StartWatchdog: seconds, 0 for none (default 10).
void SetMaxFrameSeconds(double seconds);
double MaxFrameSeconds();

// Starts the watchdog thread for a run of the game (before its start-up);
// does nothing when it runs.
void StartWatchdog();
// Stops and joins it; returns whether it was running. Also before a message
// box, which waits for the player as long as it takes.
bool StopWatchdog();
// Called as each frame begins: the frame limit counts from here.
void FrameBegins();

// Makes SIGINT and SIGTERM only note that a quit was asked for (the frame
// loop then ends at its next pass, or the watchdog stops a stuck frame).
// On Windows Ctrl-C and Ctrl-Break count as SIGINT; closing the console,
// logging off and shutting down as SIGTERM. Implemented by the back end.
void InstallQuitSignalHandlers();
// The quit signal that came (SIGINT, SIGTERM), or 0.
int32_t QuitSignal();

// Notes that a quit was asked for: one atomic store, safe in a signal
// handler. The back end's handlers call it.
void NoteQuitSignal(int32_t signal);
// How a stop's message names the quit signal ("SIGTERM", "Ctrl-C"), as the
// user of this system knows it. Implemented by the back end.
const char* QuitSignalName(int32_t signal);

}  // namespace vanu
