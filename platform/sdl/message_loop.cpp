#include "platform/input.h"
#include "platform/sdl/codes.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/watchdog.h"
#include "platform/window.h"

namespace vanu {

namespace {

// Escape released while the game allows it ends the loop at its next pass. A
// flag rather than a queued quit event: SDL hands out events pushed while it
// dispatches only after the next empty poll, which would run one more frame.
struct TLoopState {
  const uint8_t* EscapeQuits = nullptr;
  bool QuitPosted = false;
};

// Keys the player keeps for itself: F12 takes a screenshot of the next
// finished frame, Alt+Enter switches between window and full screen.
bool HandlePlayerKey(const SDL_KeyboardEvent& event) {
  if (event.type != SDL_KEYDOWN || event.repeat) return false;
  if (event.keysym.sym == SDLK_F12) {
    Sdl.ScreenshotWanted = true;
    return true;
  }
  if ((event.keysym.sym == SDLK_RETURN || event.keysym.sym == SDLK_KP_ENTER) && (event.keysym.mod & KMOD_ALT)) {
    ToggleFullscreen();
    return true;
  }
  return false;
}

void HandleKey(const SDL_KeyboardEvent& event, TLoopState& loop) {
  if (HandlePlayerKey(event)) return;
  const int32_t key = VirtualKeyFromSdl(event.keysym.sym);
  if (key == 0) return;
  const bool down = event.type == SDL_KEYDOWN;
  if (!down && key == 27 && loop.EscapeQuits && *loop.EscapeQuits) loop.QuitPosted = true;
  SetKeyState(key, down);
}

void HandleEvent(const SDL_Event& event, TLoopState& loop) {
  switch (event.type) {
    case SDL_QUIT:
      loop.QuitPosted = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key, loop);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FollowWindowSize();
      break;
    case SDL_MOUSEMOTION:
      SetMousePosition(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (const int32_t key = MouseButtonKey(event.button.button)) SetKeyState(key, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    default:
      break;
  }
}

}  // namespace

void RunMessageLoop(TFrameCallback frame, void* userData, const uint8_t* escapeQuits) {
  TLoopState loop;
  loop.EscapeQuits = escapeQuits;
  // A quit signal ends the game as closing the window does.
  while (!loop.QuitPosted && QuitSignal() == 0) {
    SDL_Event event;
    if (SDL_PollEvent(&event)) {
      HandleEvent(event, loop);
      continue;
    }
    const bool goOn = frame(userData);
    PollSdlJoysticks();
    if (!goOn) return;
  }
}

bool QuitEventWaiting() {
  if (!Sdl.VideoStarted) return false;
  SDL_PumpEvents();
  SDL_Event event;
  return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

void GetMousePoint(int32_t& x, int32_t& y) {
  if (Sdl.IsFullscreen || !Sdl.Window || Sdl.Headless) {
    x = Input.MouseX;
    y = Input.MouseY;
    return;
  }
  int screenX = 0, screenY = 0, windowX = 0, windowY = 0;
  SDL_GetGlobalMouseState(&screenX, &screenY);
  SDL_GetWindowPosition(Sdl.Window, &windowX, &windowY);
  x = screenX - windowX;
  y = screenY - windowY;
}

void SetMousePoint(int32_t x, int32_t y) {
  if (Sdl.Window) SDL_WarpMouseInWindow(Sdl.Window, x, y);
}

}  // namespace vanu
