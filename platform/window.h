// The game window and its OpenGL context, and the message loop that drives
// the frames. platform/sdl/ implements it with SDL2; the OpenGL entry points
// are in platform/gl.h, keys and the mouse in platform/input.h.
//
// Order of use by the player:
//   main:     SetCommandLine (platform/command_line.h), EnableErrorBoxes
//             (platform/error_box.h), LoadOpenGL (platform/gl.h)
//   start-up: PlatformInit; FullscreenFromSwitches with the player's switches;
//             RunOptionsDialog (platform/options_dialog.h) when the project
//             asks for it (false: end the process); CreateGameWindow;
//             ShowMouseCursor; LoadGLExtensions; DisplayRefreshRate for pacing
//   run:      RunMessageLoop with the frame callback; the callback ends the
//             frame with SwapFrameBuffers
//   end:      ShutdownPlatform; UnloadOpenGL
// Headless runs (capture tool, tests) call EnableHeadless before
// PlatformInit and may drive the virtual clock (platform/clock.h).
//
// Everything here runs on the main thread.
#pragma once

#include <cstdint>

namespace vanu {

// Starts the clock, builds the key map, opens the window system and
// enumerates the joysticks. Without a usable display: FatalError (unless
// headless or SDL_VIDEODRIVER names a display-less driver on purpose).
void PlatformInit();

// Opens the game window with a double-buffered, compatibility-profile OpenGL
// context (16-bit depth or better) and makes the context current.
// width x height is the client size: -1 (screen mode 0) or any size <= 0
// gives a borderless window covering the desktop without a mode change, even
// when fullscreen is asked; a size larger than the desktop is clamped to it.
// fullscreen changes the display mode to the closest one the display offers.
// width and height come back as the size actually opened; they become
// ScreenWidth / ScreenHeight. Captioned windows are centred on the desktop.
// Failures end in FatalError, checked in this order: "Unable to switch to
// fullscreen.", "Unable to create window.", "Unable to create an OpenGL
// rendering context", "Unable to activate OpenGL rendering context", and a
// context without fixed-function OpenGL.
void CreateGameWindow(int32_t& width, int32_t& height, bool fullscreen, const char* caption);

// Closes the window and its context, restores the display mode and shows
// the cursor; the platform can then be started again with PlatformInit. The
// display connection itself stays open until the process ends.
void ShutdownPlatform();

// The window's drawing size: the size it was opened with, then whatever the
// player or the window manager makes it; 0 before CreateGameWindow.
int32_t ScreenWidth();
int32_t ScreenHeight();
// The size ScreenWidth and ScreenHeight report while no window is open, for
// runs that draw through a table that does nothing (NullGLTable). Ignored
// while a window is open; ShutdownPlatform sets it back to 0.
void SetScreenSizeWithoutWindow(int32_t width, int32_t height);

// Refresh rate in Hz that the display reports for its mode 0; 0 when it
// reports none (Xvfb, off-screen), so the caller picks its own fallback.
int32_t DisplayRefreshRate();

// One step of a show counter starting at 0: true increments it, false
// decrements it; the cursor shows over the window while it is >= 0.
void ShowMouseCursor(bool visible);

// Presents the frame: runs the before-swap hook, then swaps the buffers.
void SwapFrameBuffers();

// The window system's lookup of OpenGL functions for the current context
// (the lookup slot of the GL table).
void* ContextProcAddress(const char* name);

// Before PlatformInit: use SDL's off-screen video driver (unless
// SDL_VIDEODRIVER says otherwise), open the game window hidden and never in
// a full-screen mode, answer the options dialog with OK at once, and never
// show boxes.
void EnableHeadless();

// Called by SwapFrameBuffers with userData just before the swap, when the
// back buffer holds the finished frame (null removes it).
using TSwapHook = void (*)(void* userData);
void SetBeforeSwapHook(TSwapHook hook, void* userData);

// ---- Message loop -------------------------------------------------------

// Returns true to go on.
using TFrameCallback = bool (*)(void* userData);

// Handles every pending event before each frame: whenever the queue is empty
// it calls frame(userData), then polls the joysticks; it returns after a pass
// whose callback returned false, when the quit event is taken (window
// closed, or Escape released while *escapeQuits is non-zero; it is read at
// each release, so the game may change it while running; null never quits),
// or when SIGINT or SIGTERM came (platform/watchdog.h).
// Key, mouse-button and mouse-move events feed platform/input.h.
void RunMessageLoop(TFrameCallback frame, void* userData, const uint8_t* escapeQuits);

// Whether the window was closed (a quit event waits) while the message loop
// was not reading events: moves the window system's events into the queue
// and looks, taking none of them. Main thread; false before the window
// system is open.
bool QuitEventWaiting();

}  // namespace vanu
