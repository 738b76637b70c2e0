#include <cstdio>

#include "core/fatal.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/watchdog.h"

namespace vanu {

namespace {

// A box can only be seen when a display exists: before the video driver is
// started SDL tries the display on its own and fails quickly without one.
bool CanShowBox() { return Sdl.ErrorBoxes && !Sdl.Headless && !Sdl.DisplayLess; }

void ShowBox(const char* text) {
  if (!CanShowBox()) return;
  // A full-screen window would hide the box; leave the game's display mode first.
  if (Sdl.Window && Sdl.IsFullscreen) SDL_SetWindowFullscreen(Sdl.Window, 0);
  // The box waits for the player as long as it takes: no frame limit meanwhile.
  const bool watching = StopWatchdog();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "VANU Error", text, Sdl.Window);
  if (watching) StartWatchdog();
}

}  // namespace

void EnableErrorBoxes() {
  Sdl.ErrorBoxes = true;
  SetFatalErrorHandler(ShowBox);
}

void ShowErrorBox(const char* text) {
  std::fprintf(stderr, "VANU Error: %s\n", text);
  std::fflush(stderr);
  ShowBox(text);
}

}  // namespace vanu
