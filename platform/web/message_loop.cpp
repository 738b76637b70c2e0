// The browser drives the frames: each animation frame runs the game's frame
// callback once, after the browser has delivered the page's key and mouse
// events to the listeners here. The loop cannot return to its caller (the
// page's script would wait for it); when the game ends, the player's process
// ends with it and the page is told (Module.onExit).
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/input.h"
#include "platform/watchdog.h"
#include "platform/web/web_platform.h"

namespace vanu {

namespace {

struct TLoopState {
  TFrameCallback Frame = nullptr;
  void* UserData = nullptr;
  const uint8_t* EscapeQuits = nullptr;
  bool QuitPosted = false;
  bool Listening = false;
};
TLoopState Loop;

// A browser's key code is the engine's own for every key but three, which
// one browser numbers differently.
int32_t GameKeyFromBrowser(unsigned long keyCode) {
  switch (keyCode) {
    case 59: return 186;   // ;
    case 61: return 187;   // =
    case 173: return 189;  // -
    default: return int32_t(keyCode);
  }
}

// Returns true when the key is the game's: the page then neither scrolls
// nor types with it.
EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* /*userData*/) {
  const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
  if (down && event->altKey && event->keyCode == 13) {
    SayNotInBrowser("switching to full screen with Alt+Enter");
    return true;
  }
  const int32_t key = GameKeyFromBrowser(event->keyCode);
  if (!IsGameKey(key)) return false;
  if (!down && key == 27 && Loop.EscapeQuits && *Loop.EscapeQuits) Loop.QuitPosted = true;
  SetKeyState(key, down);
  return true;
}

int32_t MouseButtonKey(unsigned short button) {
  switch (button) {
    case 0: return LeftMouseButtonKey;
    case 1: return MiddleMouseButtonKey;
    case 2: return RightMouseButtonKey;
    default: return 0;
  }
}

// The canvas may be shown larger or smaller than it draws: positions are
// in its drawing pixels.
void FollowMouse(const EmscriptenMouseEvent& event) {
  double shownWidth = 0, shownHeight = 0;
  emscripten_get_element_css_size("#canvas", &shownWidth, &shownHeight);
  const double sx = shownWidth > 0 ? Web.ScreenWidth / shownWidth : 1;
  const double sy = shownHeight > 0 ? Web.ScreenHeight / shownHeight : 1;
  SetMousePosition(int32_t(event.targetX * sx), int32_t(event.targetY * sy));
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* event, void* /*userData*/) {
  FollowMouse(*event);
  if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) return false;
  const int32_t key = MouseButtonKey(event->button);
  if (key) SetKeyState(key, eventType == EMSCRIPTEN_EVENT_MOUSEDOWN);
  return key != 0;
}

void EndLoop() {
  emscripten_cancel_main_loop();
  emscripten_force_exit(0);
}

void RunOneFrame(void* /*unused*/) {
  if (Loop.QuitPosted || QuitSignal() != 0) return EndLoop();
  if (!Loop.Frame(Loop.UserData)) EndLoop();
}

}  // namespace

void ListenToInput() {
  if (Loop.Listening) return;
  Loop.Listening = true;
  const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(page, nullptr, true, &OnKey);
  emscripten_set_keyup_callback(page, nullptr, true, &OnKey);
  emscripten_set_mousemove_callback("#canvas", nullptr, true, &OnMouse);
  emscripten_set_mousedown_callback("#canvas", nullptr, true, &OnMouse);
  emscripten_set_mouseup_callback("#canvas", nullptr, true, &OnMouse);
}

// The browser calls RunOneFrame at its display's pace from now on; this call
// does not return.
void RunMessageLoop(TFrameCallback frame, void* userData, const uint8_t* escapeQuits) {
  Loop.Frame = frame;
  Loop.UserData = userData;
  Loop.EscapeQuits = escapeQuits;
  emscripten_set_main_loop_arg(&RunOneFrame, nullptr, 0, 1);
}

bool QuitEventWaiting() { return Loop.QuitPosted; }

void GetMousePoint(int32_t& x, int32_t& y) {
  x = Input.MouseX;
  y = Input.MouseY;
}

void SetMousePoint(int32_t /*x*/, int32_t /*y*/) { SayNotInBrowser("moving the mouse pointer"); }

}  // namespace vanu
