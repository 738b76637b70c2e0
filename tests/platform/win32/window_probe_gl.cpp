/*
 * Win32 side of the window probe: the game window is found through the device context of the
 * current OpenGL context, and user input is imitated by posting messages to that window. Posting,
 * not sending, means each message waits in the queue until the game's message loop next runs.
 * Sizes come from GetSystemMetrics and the window's own rectangles. ActInNextWindow hands its
 * actions to a timer of this thread, whose callback finds the first visible window once one shows
 * and then delivers them.
 */
#include "platform/window_probe.h"

#include <windows.h>

namespace vanu::test {

namespace {

// The window of the current OpenGL context: the game window.
HWND GameWindow() {
  using TCurrentDC = HDC(WINAPI*)();
  // Looked up at run time from opengl32.dll; a null result from the lookup yields a null window,
  // which the other functions then pass on to the Win32 calls.
  const auto currentDC = reinterpret_cast<TCurrentDC>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"opengl32.dll"), "wglGetCurrentDC")));
  return currentDC ? WindowFromDC(currentDC()) : nullptr;
}

// Key messages carry the repeat count 1, the Alt state in bit 29 and, for a
// release, the previous-state and transition bits.
void PostKey(HWND window, int32_t virtualKey, bool down, bool alt) {
  // For an Alt key release, for example, flags end up as 1 | 1<<29 | 1<<30 | 1<<31.
  LPARAM flags = 1;
  if (alt) flags |= LPARAM(1) << 29;
  if (!down) flags |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
  // Keys pressed with Alt arrive as system-key messages, so that is what is posted.
  const UINT message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  PostMessageW(window, message, WPARAM(virtualKey), flags);
}

std::vector<TUserAction> PendingActions;

// Looks for the next window this thread shows, then acts in it.
void CALLBACK ActWhenShown(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND shown = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) {
        if (!IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&shown));
  // With no visible window yet the timer stays alive and tries again on its next tick.
  if (!shown) return;
  // Killed before delivering, so the actions reach the window only once.
  KillTimer(nullptr, timer);
  for (const TUserAction& action : PendingActions) {
    // Key 0 closes the window rather than pressing anything.
    if (action.Key == 0) {
      PostMessageW(shown, WM_CLOSE, 0, 0);
      continue;
    }
    PostKey(shown, action.Key, true, action.Alt);
    PostKey(shown, action.Key, false, action.Alt);
  }
  PendingActions.clear();
}

}  // namespace

void DesktopSize(int32_t& width, int32_t& height) {
  width = GetSystemMetrics(SM_CXSCREEN);
  height = GetSystemMetrics(SM_CYSCREEN);
}

void DrawableSize(int32_t& width, int32_t& height) {
  RECT client{};
  GetClientRect(GameWindow(), &client);
  // A client rectangle always starts at 0, 0, so its right and bottom edges are the size.
  width = client.right;
  height = client.bottom;
}

bool GameWindowHidden() { return !IsWindowVisible(GameWindow()); }

bool GameWindowCoversTheScreen() {
  RECT outer{};
  GetWindowRect(GameWindow(), &outer);
  int32_t width = 0, height = 0;
  DesktopSize(width, height);
  // True only when the outer rectangle matches the primary screen exactly, from the origin.
  return outer.left == 0 && outer.top == 0 && outer.right == width && outer.bottom == height;
}

std::string WindowSystemName() { return "win32"; }

void ForgetPendingEvents() {
  SetCursorPos(0, 0);
  MSG message;
  // Three rounds of dispatching with 10 ms pauses give messages caused by the pointer move and by
  // earlier actions time to arrive; the final loop drops whatever is left without dispatching it.
  for (int i = 0; i < 3; ++i) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(10);
  }
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

void PushKey(int32_t virtualKey, bool down, bool alt) { PostKey(GameWindow(), virtualKey, down, alt); }

void PushMouseButton(int32_t buttonKey, bool down) {
  // 123 is left, 124 middle, and any other value right; lParam 0 places the press at client point
  // 0, 0.
  const UINT message = buttonKey == 123   ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                       : buttonKey == 124 ? (down ? WM_MBUTTONDOWN : WM_MBUTTONUP)
                                          : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
  PostMessageW(GameWindow(), message, 0, 0);
}

void PushMouseMove(int32_t x, int32_t y) { PostMessageW(GameWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }

void PushClose() { PostMessageW(GameWindow(), WM_CLOSE, 0, 0); }

void ResizeGameWindow(int32_t width, int32_t height) {
  HWND window = GameWindow();
  RECT outer = {0, 0, width, height};
  // SetWindowPos takes the outer size, so the requested client size is first grown by the frame
  // that the window's current styles add, with no menu; the client area then ends up at width by
  // height.
  AdjustWindowRectEx(&outer, DWORD(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window does not exist yet: a timer of this thread, which fires while
// that window's loop runs, finds it once shown.
void ActInNextWindow(const std::vector<TUserAction>& actions) {
  // Replaces any actions not yet delivered.
  PendingActions = actions;
  // A timer with no window fires only while this thread pumps messages, as the dialog's own loop
  // does once it runs.
  SetTimer(nullptr, 0, 20, ActWhenShown);
}

}  // namespace vanu::test
