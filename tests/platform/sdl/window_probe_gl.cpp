/*
 * Implements the test probes on SDL. They read the game window's flags and sizes, and they fake
 * input by pushing synthetic events onto SDL's queue for the message loop to take. Virtual key
 * codes are turned back into SDL keycodes for the keys the tests use. Each pushed event is
 * zero-initialised, so only the fields set here carry values.
 */
#include "platform/window_probe.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace vanu::test {

namespace {

// Maps back only the keys the tests press; any other code fails the running test and yields
// SDLK_UNKNOWN.
SDL_Keycode SdlKey(int32_t virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return SDLK_a + (virtualKey - 'A');
  if (virtualKey >= '0' && virtualKey <= '9') return SDLK_0 + (virtualKey - '0');
  switch (virtualKey) {
    case 13: return SDLK_RETURN;
    case 27: return SDLK_ESCAPE;
    case 32: return SDLK_SPACE;
    case 37: return SDLK_LEFT;
    case 38: return SDLK_UP;
    case 39: return SDLK_RIGHT;
    case 40: return SDLK_DOWN;
    case 123: return SDLK_F12;
    default: ADD_FAILURE() << "no SDL key for " << virtualKey; return SDLK_UNKNOWN;
  }
}

void PushWindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  SDL_PushEvent(&event);
}

}  // namespace

void DesktopSize(int32_t& width, int32_t& height) {
  SDL_DisplayMode desktop{};
  SDL_GetDesktopDisplayMode(0, &desktop);
  width = desktop.w;
  height = desktop.h;
}

void DrawableSize(int32_t& width, int32_t& height) {
  SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
}

// The window probes query the window current for OpenGL, so a game window must already be created.
bool GameWindowHidden() { return SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_HIDDEN; }

bool GameWindowCoversTheScreen() {
  // Either full-screen flag counts, exclusive or desktop-sized.
  return SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
}

std::string WindowSystemName() { return SDL_GetCurrentVideoDriver(); }

void ForgetPendingEvents() {
  // Moves the pointer to the desktop's corner and pumps three times, 10 ms apart, so the events
  // the move raises arrive; then it discards everything queued.
  SDL_WarpMouseGlobal(0, 0);
  for (int i = 0; i < 3; ++i) {
    SDL_PumpEvents();
    SDL_Delay(10);
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void PushKey(int32_t virtualKey, bool down, bool alt) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  // Only sym and mod are filled in; the scancode stays zero.
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = SdlKey(virtualKey);
  event.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
  SDL_PushEvent(&event);
}

void PushMouseButton(int32_t buttonKey, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  // 123, 124 and 125 select left, middle and right; any other value falls through to right.
  event.button.button = buttonKey == 123 ? SDL_BUTTON_LEFT : buttonKey == 124 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_RIGHT;
  SDL_PushEvent(&event);
}

void PushMouseMove(int32_t x, int32_t y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  SDL_PushEvent(&event);
}

void PushClose() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

void ResizeGameWindow(int32_t width, int32_t height) {
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), width, height);
  // Also pushes a size-changed window event with zero window id and sizes, for the message loop to
  // handle.
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
}

// SDL has one queue for every window: the events wait there.
void ActInNextWindow(const std::vector<TUserAction>& actions) {
  for (const TUserAction& action : actions) {
    // A key of 0 stands for closing the window. Every other action is pushed as a press only,
    // never a release.
    if (action.Key == 0) {
      PushClose();
      continue;
    }
    PushKey(action.Key, true, action.Alt);
  }
}

}  // namespace vanu::test
