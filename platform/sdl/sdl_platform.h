// State and helpers shared by the files of the SDL back end. Nothing outside
// platform/sdl/ includes this.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/window.h"
#include "platform/input.h"

namespace vanu {

struct TSdlPlatform {
  // Process settings and the display connection, kept across ShutdownPlatform.
  bool Headless = false;
  TSwapHook BeforeSwap = nullptr;
  void* BeforeSwapData = nullptr;
  bool VideoStarted = false;
  bool DisplayLess = false;  // the video driver draws nowhere (off-screen, dummy)

  // Between PlatformInit and ShutdownPlatform.
  bool JoysticksStarted = false;
  SDL_Joystick* Joysticks[MaxJoysticks] = {};
  SDL_Window* Window = nullptr;
  SDL_GLContext Context = nullptr;
  bool IsFullscreen = false;  // the display mode was changed for the game
  int32_t ScreenWidth = 0;
  int32_t ScreenHeight = 0;
  int32_t CursorCounter = 0;
  bool ScreenshotWanted = false;  // F12: written before the next swap
};

extern TSdlPlatform Sdl;

// "text" and, on a second line, SDL's reason when it gave one.
std::string WithSdlReason(const char* text);

// The window's drawing size after the player or the window manager changed
// it; the render pass reads it through ScreenWidth and ScreenHeight.
void FollowWindowSize();
// Alt+Enter: full screen at the desktop's size, or back to the window.
void ToggleFullscreen();

// Joystick devices: opened and counted by PlatformInit, read after each frame.
void OpenJoysticks();
void PollSdlJoysticks();
void CloseJoysticks();

}  // namespace vanu
