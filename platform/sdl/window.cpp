#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/fatal.h"
#include "platform/clock.h"
#include "platform/frame_capture.h"
#include "platform/gl.h"
#include "platform/input.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/watchdog.h"
#include "platform/window.h"

namespace vanu {

TSdlPlatform Sdl;

namespace {

[[noreturn]] void FailWithSdlReason(const char* text) { FatalError(WithSdlReason(text)); }

bool IsDisplayLessDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// SDL falls back to its off-screen driver when no display can be opened; a
// game drawn there would run unseen, so that only counts as a display when
// it was asked for. The display connection then stays open for the rest of
// the process: opening it again after an OpenGL context has lived on it
// fails now and then (SDL 2.26 with Mesa).
void StartVideo() {
  if (Sdl.VideoStarted) return;
  SDL_ClearError();
  if (Sdl.Headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");  // SDL_VIDEODRIVER still wins
  // On X11 the context comes through EGL, as off screen and on Wayland:
  // GLX hands out the deepest depth buffer it has (32 bits under Mesa,
  // where EGL and the Windows player's pixel format give the 16 asked for),
  // and where two surfaces meet the deeper buffer shows the other one, an
  // edge a few pixels apart. SDL_VIDEO_X11_FORCE_EGL=0 goes back to GLX.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) FailWithSdlReason("Unable to open a display.");
  Sdl.DisplayLess = IsDisplayLessDriver(SDL_GetCurrentVideoDriver());
  if (Sdl.DisplayLess && !Sdl.Headless && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    FatalError("Unable to open a display: no X11 or Wayland display could be reached.");
  }
  Sdl.VideoStarted = true;
}

// depth is 16, 24 or 32 bits; the alpha channel comes only with 32.
void RequestPixelFormat(int depth) {
  SDL_GL_ResetAttributes();
  const int red = depth <= 16 ? 5 : 8;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, depth <= 16 ? 6 : 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, red);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, depth == 32 ? 8 : 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// Where the game window opens and how.
struct TWindowPlan {
  int X = SDL_WINDOWPOS_CENTERED;
  int Y = SDL_WINDOWPOS_CENTERED;
  int Width = 0;
  int Height = 0;
  Uint32 Flags = SDL_WINDOW_OPENGL;
  int Depth = 32;          // colour bits
  SDL_DisplayMode Mode{};  // the full-screen mode
};

// Sizes at or below 0 (screen mode 0 is -1 x -1) cover the desktop with a
// borderless window; others are clamped to the desktop, or become the
// closest display mode in full screen.
TWindowPlan PlanWindow(int32_t width, int32_t height, const SDL_DisplayMode& desktop) {
  TWindowPlan plan;
  plan.Flags |= Sdl.Headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  plan.Depth = Sdl.IsFullscreen ? 32 : std::min<int>(SDL_BITSPERPIXEL(desktop.format), 32);
  if (width <= 0 || height <= 0) {
    plan.X = plan.Y = 0;
    plan.Width = desktop.w;
    plan.Height = desktop.h;
    plan.Flags |= SDL_WINDOW_BORDERLESS;
    return plan;
  }
  plan.Width = std::min(width, desktop.w);
  plan.Height = std::min(height, desktop.h);
  if (!Sdl.IsFullscreen) {
    if (!Sdl.Headless) plan.Flags |= SDL_WINDOW_RESIZABLE;
    return plan;
  }
  const SDL_DisplayMode wanted = {desktop.format, plan.Width, plan.Height, 0, nullptr};
  if (!SDL_GetClosestDisplayMode(0, &wanted, &plan.Mode)) FailWithSdlReason("Unable to switch to fullscreen.");
  // The picture fills the mode the display really switches to.
  plan.X = plan.Y = 0;
  plan.Width = plan.Mode.w;
  plan.Height = plan.Mode.h;
  return plan;
}

// Opens the window with the requested pixel format or, failing that, the
// closest the driver has: any colour depth, still double-buffered with depth.
SDL_Window* OpenWindow(const char* caption, const TWindowPlan& plan) {
  RequestPixelFormat(plan.Depth);
  SDL_Window* window = SDL_CreateWindow(caption, plan.X, plan.Y, plan.Width, plan.Height, plan.Flags);
  if (window) return window;
  RequestPixelFormat(16);
  return SDL_CreateWindow(caption, plan.X, plan.Y, plan.Width, plan.Height, plan.Flags);
}

}  // namespace

std::string WithSdlReason(const char* text) {
  const char* reason = SDL_GetError();
  return reason && *reason ? std::string(text) + "\n" + reason : std::string(text);
}

void EnableHeadless() { Sdl.Headless = true; }

void PlatformInit() {
  // SDL's own handlers would turn the signals into a quit event, which a
  // frame stuck in a loop never reads; ours reach the watchdog too.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  InstallQuitSignalHandlers();
  StartClock();
  ResetInput();
  StartVideo();
  OpenJoysticks();
}

void CreateGameWindow(int32_t& width, int32_t& height, bool fullscreen, const char* caption) {
  LoadOpenGL(OpenGLLibraryName);
  SDL_ClearError();
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) FailWithSdlReason("Unable to create window.");
  Sdl.IsFullscreen = fullscreen && !Sdl.Headless && width > 0 && height > 0;
  const TWindowPlan plan = PlanWindow(width, height, desktop);
  Sdl.Window = OpenWindow(caption ? caption : "", plan);
  if (!Sdl.Window) FailWithSdlReason("Unable to create window.");
  if (Sdl.IsFullscreen && (SDL_SetWindowDisplayMode(Sdl.Window, &plan.Mode) != 0 ||
                           SDL_SetWindowFullscreen(Sdl.Window, SDL_WINDOW_FULLSCREEN) != 0))
    FailWithSdlReason("Unable to switch to fullscreen.");
  Sdl.Context = SDL_GL_CreateContext(Sdl.Window);
  if (!Sdl.Context) FailWithSdlReason("Unable to create an OpenGL rendering context");
  if (SDL_GL_MakeCurrent(Sdl.Window, Sdl.Context) != 0)
    FailWithSdlReason("Unable to activate OpenGL rendering context");
  RequireFixedFunctionContext();
  width = Sdl.ScreenWidth = plan.Width;
  height = Sdl.ScreenHeight = plan.Height;
  if (!Sdl.Headless) SDL_RaiseWindow(Sdl.Window);
  // Give the display time to settle after the mode change.
  if (Sdl.IsFullscreen) SDL_Delay(500);
}

void FollowWindowSize() {
  if (!Sdl.Window) return;
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(Sdl.Window, &width, &height);
  if (width <= 0 || height <= 0) return;  // minimised: keep drawing at the last size
  Sdl.ScreenWidth = width;
  Sdl.ScreenHeight = height;
}

void ToggleFullscreen() {
  if (!Sdl.Window || Sdl.Headless) return;
  const bool full = SDL_GetWindowFlags(Sdl.Window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Leaving a changed display mode restores the desktop's; entering uses the
  // desktop's own mode, so switching back and forth is quick.
  if (SDL_SetWindowFullscreen(Sdl.Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    std::fprintf(stderr, "%s\n", WithSdlReason("Unable to switch the screen mode.").c_str());
    return;
  }
  Sdl.IsFullscreen = !full;
  FollowWindowSize();
}

void ShutdownPlatform() {
  if (Sdl.Context) {
    SDL_GL_MakeCurrent(Sdl.Window, nullptr);
    SDL_GL_DeleteContext(Sdl.Context);
  }
  // Destroying a full-screen window restores the desktop's display mode.
  if (Sdl.Window) SDL_DestroyWindow(Sdl.Window);
  CloseJoysticks();
  SDL_ShowCursor(SDL_ENABLE);
  Sdl.Window = nullptr;
  Sdl.Context = nullptr;
  Sdl.IsFullscreen = false;
  Sdl.ScreenWidth = Sdl.ScreenHeight = 0;
  Sdl.CursorCounter = 0;
  Sdl.ScreenshotWanted = false;
}

void SetScreenSizeWithoutWindow(int32_t width, int32_t height) {
  if (Sdl.Window) return;
  Sdl.ScreenWidth = width;
  Sdl.ScreenHeight = height;
}

int32_t ScreenWidth() { return Sdl.ScreenWidth; }
int32_t ScreenHeight() { return Sdl.ScreenHeight; }

int32_t DisplayRefreshRate() {
  const int display = Sdl.Window ? SDL_GetWindowDisplayIndex(Sdl.Window) : 0;
  SDL_DisplayMode mode{};
  if (SDL_GetDisplayMode(display < 0 ? 0 : display, 0, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void ShowMouseCursor(bool visible) {
  Sdl.CursorCounter += visible ? 1 : -1;
  SDL_ShowCursor(Sdl.CursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

void SetBeforeSwapHook(TSwapHook hook, void* userData) {
  Sdl.BeforeSwap = hook;
  Sdl.BeforeSwapData = userData;
}

void SwapFrameBuffers() {
  if (Sdl.BeforeSwap) Sdl.BeforeSwap(Sdl.BeforeSwapData);
  if (Sdl.ScreenshotWanted) {
    Sdl.ScreenshotWanted = false;
    TakeScreenshot();
  }
  if (Sdl.Window) SDL_GL_SwapWindow(Sdl.Window);
}

void* ContextProcAddress(const char* name) { return Sdl.VideoStarted ? SDL_GL_GetProcAddress(name) : nullptr; }

}  // namespace vanu
