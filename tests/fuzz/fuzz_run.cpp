// Plays arbitrary project blocks: each block the player's reader accepts as
// an application runs for a few frames as the player would run it, with no
// window, no sound device and a GL table that does nothing, under the
// watchdog with a short frame limit so that a game stuck in a loop ends.
//
// A damaged or runaway project ends in FatalError. The trap set here turns
// that into an exception that unwinds back to this function, which then ends
// the game like any other (EndDetached): a game stopped part-way must be as
// safe to destroy as one that ran to its end, and the next input must start
// from the same state as the first.
//
// Web addresses are never reached: the browser opener is replaced, and
// fetches go to a proxy address where nothing listens, with short timeouts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/application.h"
#include "core/content.h"
#include "core/fatal.h"
#include "core/reader.h"
#include "expr/compile.h"
#include "expr/variables.h"
#include "platform/gl.h"
#include "platform/watchdog.h"
#include "platform/web.h"
#include "runtime/detached.h"
#include "runtime/init_subsystems.h"

namespace {

struct TTrappedFatalError {};

[[noreturn]] void UnwindToFuzzer(const char*) { throw TTrappedFatalError{}; }

bool RefuseUrl(const char*) { return false; }

// Enough frames for timers, spawns, state changes and collisions to start.
// The start and every frame may take 0.4 s of real time (the sanitizer build
// is slow), so a whole input stays inside the fuzz runner's 5 s timeout, which
// then marks only inputs that answer no stop.
constexpr int32_t FramesPerInput = 8;
constexpr double FrameLimitSeconds = 0.4;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace vanu;
  InitSubsystems();
  gl = NullGLTable();
  SetFatalErrorTrap(&UnwindToFuzzer);
  SetMaxFrameSeconds(FrameLimitSeconds);
  // Filling a gigabyte of arrays takes seconds under the sanitizer, and the
  // watchdog cannot stop a frame that is not looping; 16 MiB finds the same
  // faults. So do 64 MiB of content.
  ArrayBudget.Limit = int64_t{1} << 22;
  ContentBudget.Limit = int64_t{64} << 20;
  SetUrlOpener(&RefuseUrl);
  setenv("http_proxy", "http://127.0.0.1:9", 1);
  setenv("HTTPS_PROXY", "http://127.0.0.1:9", 1);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
  SetWebTimeouts({100, 200});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vanu;
  std::string error;
  TJComponent* root = ReadProjectBlock(data, size, error);
  if (!root) return 0;
  auto* app = dynamic_cast<TJApplication*>(root);
  if (!app) {
    DestroyComponent(root);
    return 0;
  }
  TheApplication = app;
  StartWatchdog();
  try {
    CheckAllCode(app);
    FrameBegins();  // the frame limit covers the start of the game too
    StartDetached(*app, 320, 240);
    for (int32_t frame = 0; frame < FramesPerInput; ++frame)
      if (!StepDetached(*app, 1.0 / 60)) break;
  } catch (const TTrappedFatalError&) {
  }
  StopWatchdog();
  EndDetached(app);
  // Every array and all content went with the game, so their cells and
  // bytes went back to the budgets.
  if (ArrayBudget.CellsInUse != 0 || ContentBudget.BytesInUse != 0) std::abort();
  return 0;
}
