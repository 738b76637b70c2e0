// What the window tests need of the window system itself, beyond the
// platform door: the desktop's size, how the game window looks, and events
// put into its queue as a user would cause them. One implementation per
// back end (tests/platform/<back end>/window_probe_gl.cpp), so the same tests
// check every back end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vanu::test {

void DesktopSize(int32_t& width, int32_t& height);
// The game window's drawing area in pixels.
void DrawableSize(int32_t& width, int32_t& height);
bool GameWindowHidden();
bool GameWindowCoversTheScreen();
// The window system in use ("offscreen", "x11", "win32", ...).
std::string WindowSystemName();

// Moves the pointer away from the game window and drops every pending event,
// so a test starts with an empty queue.
void ForgetPendingEvents();

// Events for the game window, taken by the next pass of the message loop.
// Keys are virtual-key codes; alt holds Alt with the key.
void PushKey(int32_t virtualKey, bool down, bool alt = false);
void PushMouseButton(int32_t buttonKey, bool down);  // 123 left, 124 middle, 125 right
void PushMouseMove(int32_t x, int32_t y);
void PushClose();
// Resizes the game window as the user would; the loop's next pass sees it.
void ResizeGameWindow(int32_t width, int32_t height);

// For a window the code under test opens and runs itself (the options
// dialog): each entry is a key pressed and released (0 closes the window),
// delivered once that window shows.
struct TUserAction {
  int32_t Key = 0;
  bool Alt = false;
};
void ActInNextWindow(const std::vector<TUserAction>& actions);

}  // namespace vanu::test
