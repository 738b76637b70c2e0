#include "platform/error_box.h"
#include "platform/watchdog.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"

namespace vanu {

void ShowSystemErrorBox(const char* text) {
  if (Win.Headless) return;
  // A full-screen window would hide the box; give the desktop its mode back first.
  if (Win.Window && Win.IsFullscreen) ToggleFullscreen();
  // The box waits for the player as long as it takes: no frame limit meanwhile.
  const bool watching = StopWatchdog();
  MessageBoxW(Win.Window, WideFromUtf8(text).c_str(), L"VANU Error", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  if (watching) StartWatchdog();
}

}  // namespace vanu
