// The game's canvas on the page and its WebGL context, through emscripten's
// emulation of fixed-function OpenGL. The page owns the canvas: the game's
// size becomes its drawing size; the browser shows each frame when the frame
// callback returns, so swapping only runs the hooks.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <set>
#include <string>

#include "core/fatal.h"
#include "platform/clock.h"
#include "platform/frame_capture.h"
#include "platform/gl.h"
#include "platform/input.h"
#include "platform/watchdog.h"
#include "platform/web/web_platform.h"

namespace vanu {

TWebPlatform Web;

namespace {

// Browser.createContext sets up the emulation with the context; a context
// made through html5.h's own call does not get it. Returns false when the
// browser has no WebGL.
EM_JS(int, MakeCanvasContext, (int width, int height), {
  var canvas = Module['canvas'];
  canvas.width = width;
  canvas.height = height;
  var attributes = {antialias: false, depth: true, stencil: false, alpha: false, preserveDrawingBuffer: true};
  return Browser.createContext(canvas, true, true, attributes) ? 1 : 0;
});

EM_JS(void, SetCanvasCursor, (int visible), {
  Module['canvas'].style.cursor = visible ? 'default' : 'none';
});

}  // namespace

void SayNotInBrowser(const char* what) {
  static std::set<std::string> said;
  if (!said.insert(what).second) return;
  std::fprintf(stderr, "VANU Warning: %s is not available in the browser yet\n", what);
}

void EnableHeadless() { Web.Headless = true; }

void PlatformInit() {
  InstallQuitSignalHandlers();
  StartClock();
  ResetInput();
}

// The canvas keeps the game's size (sizes at or below 0, screen mode 0,
// take the page's); the page scales it. Full screen is asked for with the
// browser's own control.
void CreateGameWindow(int32_t& width, int32_t& height, bool fullscreen, const char* /*caption*/) {
  LoadOpenGL(OpenGLLibraryName);
  if (fullscreen) SayNotInBrowser("full screen");
  if (width <= 0 || height <= 0) {
    width = EM_ASM_INT({ return window.innerWidth; });
    height = EM_ASM_INT({ return window.innerHeight; });
  }
  if (!MakeCanvasContext(width, height)) FatalError("Unable to create an OpenGL rendering context");
  // The emulation is fixed-function OpenGL whatever WebGL's version says
  // ("WebGL 1.0 ..."): nothing to check.
  Web.ContextMade = true;
  Web.ScreenWidth = width;
  Web.ScreenHeight = height;
  ListenToInput();
}

void ShutdownPlatform() {
  while (Web.CursorCounter < 0) ShowMouseCursor(true);
  Web.ContextMade = false;
  Web.ScreenWidth = Web.ScreenHeight = 0;
  Web.CursorCounter = 0;
  Web.ScreenshotWanted = false;
}

void SetScreenSizeWithoutWindow(int32_t width, int32_t height) {
  if (Web.ContextMade) return;
  Web.ScreenWidth = width;
  Web.ScreenHeight = height;
}

int32_t ScreenWidth() { return Web.ScreenWidth; }
int32_t ScreenHeight() { return Web.ScreenHeight; }

// The browser paces the frames by the display and does not tell its rate.
int32_t DisplayRefreshRate() { return 0; }

void ShowMouseCursor(bool visible) {
  Web.CursorCounter += visible ? 1 : -1;
  SetCanvasCursor(Web.CursorCounter >= 0);
}

void SetBeforeSwapHook(TSwapHook hook, void* userData) {
  Web.BeforeSwap = hook;
  Web.BeforeSwapData = userData;
}

void SwapFrameBuffers() {
  if (Web.BeforeSwap) Web.BeforeSwap(Web.BeforeSwapData);
  if (Web.ScreenshotWanted) {
    Web.ScreenshotWanted = false;
    TakeScreenshot();
  }
}

void* ContextProcAddress(const char* name) {
  if (!Web.ContextMade) return nullptr;
  if (void* replaced = FixedFunctionReplacement(name)) return replaced;
  return emscripten_GetProcAddress(name);
}

}  // namespace vanu
