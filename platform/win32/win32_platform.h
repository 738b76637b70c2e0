// State and helpers shared by the files of the Win32 window back end.
// Nothing outside platform/win32/ includes this.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "platform/input.h"
#include "platform/window.h"

namespace vanu {

struct TWin32Platform {
  // Process settings, kept across ShutdownPlatform.
  bool Headless = false;
  TSwapHook BeforeSwap = nullptr;
  void* BeforeSwapData = nullptr;

  // Between CreateGameWindow and ShutdownPlatform.
  HWND Window = nullptr;
  HDC DeviceContext = nullptr;
  HGLRC Context = nullptr;
  bool IsFullscreen = false;  // the window covers the screen (a changed display mode, or Alt+Enter)
  bool ModeChanged = false;   // the display mode was changed for the game and must be restored
  int32_t WindowedWidth = 0;  // the client size Alt+Enter goes back to
  int32_t WindowedHeight = 0;
  int32_t ScreenWidth = 0;
  int32_t ScreenHeight = 0;
  int32_t CursorCounter = 0;      // our share of the system's show counter
  bool ScreenshotWanted = false;  // F12: written before the next swap

  // The message loop's: a close or an allowed Escape ends it at its next pass.
  bool QuitPosted = false;
  const uint8_t* EscapeQuits = nullptr;
};

extern TWin32Platform Win;

// "text" and, on a second line, the system's reason for the last failure
// when it gives one.
std::string WithSystemReason(const char* text);

// The game window's procedure (message_loop.cpp).
LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window's drawing size after the player or the user changed it; the
// render pass reads it through ScreenWidth and ScreenHeight.
void FollowWindowSize();
// Alt+Enter: a borderless window covering the desktop, or back to the window.
void ToggleFullscreen();

// Joystick devices: counted by PlatformInit, read after each frame.
void OpenJoysticks();
void PollWin32Joysticks();

}  // namespace vanu
