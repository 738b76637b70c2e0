#include "platform/watchdog.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "core/component_path.h"
#include "core/fatal.h"
#include "platform/output_file.h"
#include "platform/window.h"

namespace vanu {

std::atomic<bool> InterruptFlag{false};

namespace {

// The thread, its stop request, and what it shares with the main thread.
struct TWatchdog {
  std::thread Thread;
  std::mutex Mutex;
  std::condition_variable Wake;
  bool StopRequested = false;  // under Mutex
  double LimitSeconds = 10;    // main thread; copied by StartWatchdog
  std::atomic<uint64_t> Beats{0};
  std::atomic<int32_t> Reason{0};  // the TWatchdogAction behind the flag
  std::atomic<int32_t> Signal{0};  // written by the signal handler
  // What runs where no loop tests the flag (TRunningNote).
  std::atomic<const TJComponent*> Running{nullptr};
  std::mutex DoingMutex;
  std::string Doing;  // under DoingMutex

  // Joins the thread at the process's end, whatever path ends it.
  ~TWatchdog() { StopWatchdog(); }
};

TWatchdog Watchdog;

// How often the watchdog looks: a tenth of a second is fine-grained enough
// for every bound above and costs nothing noticeable.
constexpr auto LookInterval = std::chrono::milliseconds(100);

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Raise(TWatchdogAction action) {
  Watchdog.Reason.store(static_cast<int32_t>(action), std::memory_order_relaxed);
  InterruptFlag.store(true, std::memory_order_relaxed);
}

// The last resort, for a stop that no loop answers (the frame is stuck
// somewhere that tests no flag): end the process from this thread. Without
// cleanup, so the display mode may stay changed; better than a window that
// nothing closes. The message names what the main thread was busy with,
// and output files not yet finished are removed.
[[noreturn]] void GiveUp() {
  std::string running;
  {
    std::lock_guard<std::mutex> lock(Watchdog.DoingMutex);
    running = Watchdog.Doing;
  }
  const TJComponent* component = Watchdog.Running.load(std::memory_order_relaxed);
  if (running.empty() && component) running = "busy with " + DescribeComponent(component);
  if (!running.empty()) running = " while " + running;
  std::fprintf(stderr, "VANU Error: the game did not answer a stop and was ended%s\n", running.c_str());
  RemoveUnfinishedOutputs();
  std::fflush(stderr);
  std::_Exit(1);
}

void WatchdogMain(double limitSeconds) {
  TWatchdogState state;
  state.LimitSeconds = limitSeconds;
  state.FrameStart = Now();
  state.Beats = Watchdog.Beats.load(std::memory_order_relaxed);
  std::unique_lock<std::mutex> lock(Watchdog.Mutex);
  while (!Watchdog.Wake.wait_for(lock, LookInterval, [] { return Watchdog.StopRequested; })) {
    const TWatchdogAction action = WatchdogLook(state, Now(), Watchdog.Beats.load(std::memory_order_relaxed),
                                                Watchdog.Signal.load(std::memory_order_relaxed) != 0);
    if (action == TWatchdogAction::GiveUp) GiveUp();
    if (action != TWatchdogAction::None) Raise(action);
  }
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

TWatchdogAction WatchdogLook(TWatchdogState& s, double now, uint64_t beats, bool signalled) {
  if (beats != s.Beats) {  // a frame began: whatever was late has ended
    s.Beats = beats;
    s.FrameStart = now;
    s.StopSince = -1;
  }
  if (signalled && s.SignalTime < 0) s.SignalTime = now;
  TWatchdogAction stop = TWatchdogAction::None;
  if (s.LimitSeconds > 0 && now - s.FrameStart >= s.LimitSeconds)
    stop = TWatchdogAction::StopForLimit;
  else if (s.SignalTime >= 0 && now - std::max(s.FrameStart, s.SignalTime) >= SignalGraceSeconds)
    stop = TWatchdogAction::StopForSignal;
  if (stop != TWatchdogAction::None) {
    if (s.StopSince < 0) s.StopSince = now;
    const double giveUp = stop == TWatchdogAction::StopForSignal ? SignalGiveUpSeconds : GiveUpSeconds;
    return now - s.StopSince >= giveUp ? TWatchdogAction::GiveUp : stop;
  }
  if (now - s.FrameStart >= LookForQuitAfter && now - s.LastLook >= LookForQuitEvery) {
    s.LastLook = now;
    return TWatchdogAction::LookForQuit;
  }
  return TWatchdogAction::None;
}

namespace {

// Why the flag was raised, as the stop's message says it; empty when there
// is nothing to stop for.
std::string StopReason() {
  // Cleared first: a cause that lasts is raised again at the next look.
  InterruptFlag.store(false, std::memory_order_relaxed);
  const auto reason = static_cast<TWatchdogAction>(Watchdog.Reason.exchange(0, std::memory_order_relaxed));
  std::string why;
  switch (reason) {
    case TWatchdogAction::LookForQuit:
      if (QuitEventWaiting()) why = "stopped when the window was closed";
      break;
    case TWatchdogAction::StopForLimit:
      why = "its frame ran for more than " + Seconds(Watchdog.LimitSeconds) +
            " seconds (the limit is set with --max-frame-seconds)";
      break;
    case TWatchdogAction::StopForSignal:
      why = std::string("stopped by ") + QuitSignalName(Watchdog.Signal.load(std::memory_order_relaxed));
      SetFatalErrorHandler(nullptr);
      break;
    default:
      break;
  }
  return why;
}

}  // namespace

void AnswerInterrupt(const TJComponent* running) {
  const std::string why = StopReason();
  if (why.empty()) return;
  StopWatchdog();
  FatalError(DescribeComponent(running) + " did not return: " + why);
}

void AnswerInterruptWhile(const std::string& doing) {
  const std::string why = StopReason();
  if (why.empty()) return;
  StopWatchdog();
  FatalError(doing + " did not end: " + why);
}

TRunningNote::TRunningNote(const TJComponent* running)
    : ForComponent(true), OuterComponent(Watchdog.Running.exchange(running, std::memory_order_relaxed)) {}

TRunningNote::TRunningNote(std::string doing) : ForComponent(false), OuterComponent(nullptr) {
  std::lock_guard<std::mutex> lock(Watchdog.DoingMutex);
  OuterDoing = std::exchange(Watchdog.Doing, std::move(doing));
}

TRunningNote::~TRunningNote() {
  if (ForComponent) {
    Watchdog.Running.store(OuterComponent, std::memory_order_relaxed);
    return;
  }
  std::lock_guard<std::mutex> lock(Watchdog.DoingMutex);
  Watchdog.Doing = OuterDoing;
}

void SetMaxFrameSeconds(double seconds) { Watchdog.LimitSeconds = seconds; }

double MaxFrameSeconds() { return Watchdog.LimitSeconds; }

void StartWatchdog() {
#ifdef VANU_NO_THREADS
  // The browser's player has no threads: the browser itself offers to stop
  // a page that stops answering.
  return;
#endif
  if (Watchdog.Thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(Watchdog.Mutex);
    Watchdog.StopRequested = false;
  }
  Watchdog.Thread = std::thread(WatchdogMain, Watchdog.LimitSeconds);
}

bool StopWatchdog() {
  if (!Watchdog.Thread.joinable()) return false;
  {
    std::lock_guard<std::mutex> lock(Watchdog.Mutex);
    Watchdog.StopRequested = true;
  }
  Watchdog.Wake.notify_one();
  Watchdog.Thread.join();
  InterruptFlag.store(false, std::memory_order_relaxed);
  return true;
}

void FrameBegins() { Watchdog.Beats.fetch_add(1, std::memory_order_relaxed); }

void NoteQuitSignal(int32_t signal) { Watchdog.Signal.store(signal, std::memory_order_relaxed); }

int32_t QuitSignal() { return Watchdog.Signal.load(std::memory_order_relaxed); }

}  // namespace vanu
