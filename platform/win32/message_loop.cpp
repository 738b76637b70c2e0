#include <windowsx.h>

#include "platform/watchdog.h"
#include "platform/win32/win32_platform.h"

namespace vanu {

namespace {

// Bits of a key message's lParam.
constexpr LPARAM AltHeldBit = LPARAM(1) << 29;
constexpr LPARAM RepeatBit = LPARAM(1) << 30;

// Keys the player keeps for itself: F12 takes a screenshot of the next
// finished frame, Alt+Enter switches between window and full screen.
bool HandlePlayerKey(WPARAM key, LPARAM flags) {
  if (flags & RepeatBit) return false;
  if (key == VK_F12) {
    Win.ScreenshotWanted = true;
    return true;
  }
  if (key == VK_RETURN && (flags & AltHeldBit)) {
    ToggleFullscreen();
    return true;
  }
  return false;
}

void HandleKey(WPARAM virtualKey, LPARAM flags, bool down) {
  if (down && HandlePlayerKey(virtualKey, flags)) return;
  // Windows' virtual-key codes are the engine's own.
  const int32_t key = static_cast<int32_t>(virtualKey);
  if (!IsGameKey(key)) return;
  if (!down && key == VK_ESCAPE && Win.EscapeQuits && *Win.EscapeQuits) Win.QuitPosted = true;
  SetKeyState(key, down);
}

int32_t ButtonKey(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return LeftMouseButtonKey;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return MiddleMouseButtonKey;
    default: return RightMouseButtonKey;
  }
}

// A close the window system posted and the loop has not taken yet.
bool ClosePosted() {
  MSG message;
  if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) return true;
  if (PeekMessageW(&message, Win.Window, WM_CLOSE, WM_CLOSE, PM_NOREMOVE)) return true;
  return PeekMessageW(&message, Win.Window, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_NOREMOVE) &&
         (message.wParam & 0xFFF0) == SC_CLOSE;
}

}  // namespace

LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
    case WM_DESTROY:
      Win.QuitPosted = true;
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      HandleKey(wParam, lParam, true);
      // Alt+F4 still closes the window; no other key opens the window menu.
      return wParam == VK_F4 && message == WM_SYSKEYDOWN ? DefWindowProcW(window, message, wParam, lParam) : 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      HandleKey(wParam, lParam, false);
      return 0;
    case WM_SYSCHAR:
      return 0;  // no beep for Alt+letter
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;  // Alt alone must not stop the game in the menu
      break;
    case WM_MOUSEMOVE:
      SetMousePosition(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP: {
      const bool down = message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN;
      SetKeyState(ButtonKey(message), down);
      return 0;
    }
    case WM_SIZE:
      FollowWindowSize();
      return 0;
    case WM_GETMINMAXINFO:
      // A game may ask for any size, down to a pixel; the system's smallest
      // captioned window is wider than that.
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {1, 1};
      return 0;
    case WM_ERASEBKGND:
      return 1;  // OpenGL paints every pixel
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RunMessageLoop(TFrameCallback frame, void* userData, const uint8_t* escapeQuits) {
  Win.EscapeQuits = escapeQuits;
  // A quit signal ends the game as closing the window does. A close is taken
  // once: the next loop runs again.
  while (QuitSignal() == 0) {
    if (Win.QuitPosted) {
      Win.QuitPosted = false;
      break;
    }
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) break;
      TranslateMessage(&message);
      DispatchMessageW(&message);
      continue;
    }
    const bool goOn = frame(userData);
    PollWin32Joysticks();
    if (!goOn) break;
  }
  Win.EscapeQuits = nullptr;
}

bool QuitEventWaiting() {
  if (!Win.Window) return false;
  // Peeking delivers the messages other threads sent to the window (a close
  // among them) without taking any from the queue.
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  return Win.QuitPosted || ClosePosted();
}

void GetMousePoint(int32_t& x, int32_t& y) {
  POINT point{};
  if (Win.IsFullscreen || !Win.Window || Win.Headless || !GetCursorPos(&point) ||
      !ScreenToClient(Win.Window, &point)) {
    x = Input.MouseX;
    y = Input.MouseY;
    return;
  }
  x = point.x;
  y = point.y;
}

void SetMousePoint(int32_t x, int32_t y) {
  if (!Win.Window) return;
  POINT point = {x, y};
  ClientToScreen(Win.Window, &point);
  SetCursorPos(point.x, point.y);
}

}  // namespace vanu
