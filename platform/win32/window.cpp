#include <algorithm>
#include <cstdio>

#include "core/fatal.h"
#include "platform/clock.h"
#include "platform/frame_capture.h"
#include "platform/gl.h"
#include "platform/watchdog.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"

namespace vanu {

TWin32Platform Win;

namespace {

constexpr const wchar_t* GameWindowClass = L"OpenGL";

// The rendering-context calls of opengl32.dll, taken from the library
// LoadOpenGL opened: the player links no OpenGL import library.
struct TWglFunctions {
  HMODULE Library = nullptr;
  decltype(&wglCreateContext) CreateContext = nullptr;
  decltype(&wglDeleteContext) DeleteContext = nullptr;
  decltype(&wglMakeCurrent) MakeCurrent = nullptr;
  decltype(&wglGetProcAddress) GetProcAddress = nullptr;
};
TWglFunctions Wgl;

template <typename T>
void TakeWgl(T& function, const char* name) {
  function = reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(Wgl.Library, name)));
}

void LoadWgl() {
  if (Wgl.Library) return;
  Wgl.Library = GetModuleHandleW(L"opengl32.dll");
  if (!Wgl.Library) FatalError("OpenGL could not be loaded");
  TakeWgl(Wgl.CreateContext, "wglCreateContext");
  TakeWgl(Wgl.DeleteContext, "wglDeleteContext");
  TakeWgl(Wgl.MakeCurrent, "wglMakeCurrent");
  TakeWgl(Wgl.GetProcAddress, "wglGetProcAddress");
}

[[noreturn]] void FailWithSystemReason(const char* text) { FatalError(WithSystemReason(text)); }

struct TDesktop {
  int32_t Width = 0;
  int32_t Height = 0;
};

TDesktop Desktop() {
  RECT rect{};
  GetClientRect(GetDesktopWindow(), &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// Where the game window opens and how.
struct TWindowPlan {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;  // the client size
  int32_t Height = 0;
  DWORD Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  DWORD ExtendedStyle = WS_EX_APPWINDOW;
  int Depth = 32;  // colour bits
};

// A captioned window of that client size, centred on the desktop by its
// outer rectangle; the player's windows can be resized, hidden headless ones
// not.
TWindowPlan CaptionedPlan(int32_t width, int32_t height, const TDesktop& desktop) {
  TWindowPlan plan;
  plan.Width = width;
  plan.Height = height;
  plan.Style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (!Win.Headless) plan.Style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
  plan.ExtendedStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
  RECT outer = {0, 0, width, height};
  AdjustWindowRectEx(&outer, plan.Style, FALSE, plan.ExtendedStyle);
  plan.X = (desktop.Width - outer.right) / 2;
  plan.Y = (desktop.Height - outer.bottom) / 2;
  return plan;
}

// The display mode closest to width x height at 32 bits: the smallest that
// holds the picture, at the desktop's refresh rate when it offers that.
bool ClosestDisplayMode(int32_t width, int32_t height, DEVMODEW& chosen) {
  DEVMODEW current{};
  current.dmSize = sizeof current;
  EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &current);
  bool found = false;
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  for (DWORD i = 0; EnumDisplaySettingsW(nullptr, i, &mode); ++i) {
    if (mode.dmBitsPerPel != 32 || int32_t(mode.dmPelsWidth) < width || int32_t(mode.dmPelsHeight) < height) continue;
    const auto area = [](const DEVMODEW& m) { return uint64_t(m.dmPelsWidth) * m.dmPelsHeight; };
    const bool smaller = !found || area(mode) < area(chosen);
    const bool betterRate = found && area(mode) == area(chosen) && mode.dmDisplayFrequency == current.dmDisplayFrequency;
    if (smaller || betterRate) {
      chosen = mode;
      found = true;
    }
  }
  chosen.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL | DM_DISPLAYFREQUENCY;
  return found;
}

void SwitchDisplayMode(TWindowPlan& plan) {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  if (!ClosestDisplayMode(plan.Width, plan.Height, mode) ||
      ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL)
    FatalError("Unable to switch to fullscreen.");
  Win.ModeChanged = true;
  // The picture fills the mode the display really switched to.
  plan.Width = int32_t(mode.dmPelsWidth);
  plan.Height = int32_t(mode.dmPelsHeight);
}

// Sizes at or below 0 (screen mode 0 is -1 x -1) cover the desktop with a
// borderless window; others are clamped to the desktop, and full screen
// switches the display to the closest mode.
TWindowPlan PlanWindow(int32_t width, int32_t height, const TDesktop& desktop) {
  HDC screen = GetDC(nullptr);
  const int depth = Win.IsFullscreen ? 32 : std::min(GetDeviceCaps(screen, BITSPIXEL), 32);
  ReleaseDC(nullptr, screen);
  TWindowPlan plan;
  if (width <= 0 || height <= 0) {
    plan.Width = desktop.Width;
    plan.Height = desktop.Height;
  } else if (Win.IsFullscreen) {
    plan.Width = std::min(width, desktop.Width);
    plan.Height = std::min(height, desktop.Height);
    SwitchDisplayMode(plan);
  } else {
    plan = CaptionedPlan(std::min(width, desktop.Width), std::min(height, desktop.Height), desktop);
  }
  plan.Depth = depth;
  return plan;
}

void RegisterGameWindowClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = GameWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the standard arrow
  windowClass.lpszClassName = GameWindowClass;
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    FailWithSystemReason("Failed to register window class");
}

// Double-buffered RGBA with a 16-bit depth buffer; alpha comes only with 32
// colour bits.
void SetPixelFormatOf(HDC deviceContext, int depth) {
  PIXELFORMATDESCRIPTOR format{};
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = static_cast<BYTE>(depth);
  format.cAlphaBits = depth == 32 ? 8 : 0;
  format.cDepthBits = 16;
  format.iLayerType = PFD_MAIN_PLANE;
  const int index = ChoosePixelFormat(deviceContext, &format);
  if (index == 0) FailWithSystemReason("Unable to find a suitable pixel format");
  if (!SetPixelFormat(deviceContext, index, &format)) FailWithSystemReason("Unable to set the pixel format");
}

void CreateContext() {
  Win.Context = Wgl.CreateContext ? Wgl.CreateContext(Win.DeviceContext) : nullptr;
  if (!Win.Context) FailWithSystemReason("Unable to create an OpenGL rendering context");
  if (!Wgl.MakeCurrent(Win.DeviceContext, Win.Context))
    FailWithSystemReason("Unable to activate OpenGL rendering context");
}

void RestoreDisplayMode() {
  if (!Win.ModeChanged) return;
  ChangeDisplaySettingsW(nullptr, 0);
  Win.ModeChanged = false;
}

// Gives the window a new style and outer rectangle, keeping it shown.
void PlaceWindow(const TWindowPlan& plan) {
  SetWindowLongPtrW(Win.Window, GWL_STYLE, LONG_PTR(plan.Style | WS_VISIBLE));
  SetWindowLongPtrW(Win.Window, GWL_EXSTYLE, LONG_PTR(plan.ExtendedStyle));
  RECT outer = {0, 0, plan.Width, plan.Height};
  AdjustWindowRectEx(&outer, plan.Style, FALSE, plan.ExtendedStyle);
  SetWindowPos(Win.Window, HWND_TOP, plan.X, plan.Y, outer.right - outer.left, outer.bottom - outer.top,
               SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

}  // namespace

std::string WithSystemReason(const char* text) {
  const DWORD error = GetLastError();
  wchar_t* reason = nullptr;
  const DWORD length =
      error == 0 ? 0
                 : FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, reinterpret_cast<wchar_t*>(&reason), 0, nullptr);
  std::string said = length > 0 ? Utf8FromWide(reason) : std::string();
  if (reason) LocalFree(reason);
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == ' ')) said.pop_back();
  return said.empty() ? std::string(text) : std::string(text) + "\n" + said;
}

void EnableHeadless() { Win.Headless = true; }

void PlatformInit() {
  // Window sizes and display modes are real pixels, whatever the desktop's
  // scaling: otherwise the system would stretch the game's picture.
  SetProcessDPIAware();
  InstallQuitSignalHandlers();
  StartClock();
  ResetInput();
  OpenJoysticks();
}

void CreateGameWindow(int32_t& width, int32_t& height, bool fullscreen, const char* caption) {
  LoadOpenGL(OpenGLLibraryName);
  LoadWgl();
  const TDesktop desktop = Desktop();
  Win.IsFullscreen = fullscreen && !Win.Headless && width > 0 && height > 0;
  RegisterGameWindowClass();
  const TWindowPlan plan = PlanWindow(width, height, desktop);
  RECT outer = {0, 0, plan.Width, plan.Height};
  AdjustWindowRectEx(&outer, plan.Style, FALSE, plan.ExtendedStyle);
  Win.Window = CreateWindowExW(plan.ExtendedStyle, GameWindowClass, WideFromUtf8(caption).c_str(), plan.Style,
                               plan.X, plan.Y, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!Win.Window) FailWithSystemReason("Unable to create window.");
  Win.DeviceContext = GetDC(Win.Window);
  if (!Win.DeviceContext) FailWithSystemReason("Unable to get a device context.");
  SetPixelFormatOf(Win.DeviceContext, plan.Depth);
  CreateContext();
  RequireFixedFunctionContext();
  width = Win.ScreenWidth = Win.WindowedWidth = plan.Width;
  height = Win.ScreenHeight = Win.WindowedHeight = plan.Height;
  if (Win.Headless) return;
  ShowWindow(Win.Window, SW_SHOW);
  SetForegroundWindow(Win.Window);
  SetFocus(Win.Window);
  // Give the display time to settle after the mode change.
  if (Win.IsFullscreen) Sleep(500);
}

void FollowWindowSize() {
  if (!Win.Window) return;
  RECT client{};
  GetClientRect(Win.Window, &client);
  if (client.right <= 0 || client.bottom <= 0) return;  // minimised: keep drawing at the last size
  Win.ScreenWidth = client.right;
  Win.ScreenHeight = client.bottom;
}

void ToggleFullscreen() {
  if (!Win.Window || Win.Headless) return;
  const TDesktop desktop = Desktop();
  // Leaving a changed display mode restores the desktop's; entering covers
  // the desktop in its own mode, so switching back and forth is quick.
  if (Win.IsFullscreen) {
    RestoreDisplayMode();
    PlaceWindow(CaptionedPlan(Win.WindowedWidth, Win.WindowedHeight, desktop));
  } else {
    TWindowPlan plan;
    plan.Width = desktop.Width;
    plan.Height = desktop.Height;
    PlaceWindow(plan);
  }
  Win.IsFullscreen = !Win.IsFullscreen;
  FollowWindowSize();
}

void ShutdownPlatform() {
  if (Win.Context) {
    Wgl.MakeCurrent(nullptr, nullptr);
    Wgl.DeleteContext(Win.Context);
  }
  if (Win.DeviceContext) ReleaseDC(Win.Window, Win.DeviceContext);
  if (Win.Window) DestroyWindow(Win.Window);
  UnregisterClassW(GameWindowClass, GetModuleHandleW(nullptr));
  RestoreDisplayMode();
  while (Win.CursorCounter < 0) ShowMouseCursor(true);
  Win.Window = nullptr;
  Win.DeviceContext = nullptr;
  Win.Context = nullptr;
  Win.IsFullscreen = false;
  Win.ScreenWidth = Win.ScreenHeight = 0;
  Win.CursorCounter = 0;
  Win.ScreenshotWanted = false;
  Win.QuitPosted = false;
}

void SetScreenSizeWithoutWindow(int32_t width, int32_t height) {
  if (Win.Window) return;
  Win.ScreenWidth = width;
  Win.ScreenHeight = height;
}

int32_t ScreenWidth() { return Win.ScreenWidth; }
int32_t ScreenHeight() { return Win.ScreenHeight; }

int32_t DisplayRefreshRate() {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 0;
  // 0 and 1 stand for the hardware's default rate, which the system does not tell.
  return mode.dmDisplayFrequency > 1 ? int32_t(mode.dmDisplayFrequency) : 0;
}

void ShowMouseCursor(bool visible) {
  Win.CursorCounter += visible ? 1 : -1;
  ShowCursor(visible ? TRUE : FALSE);
}

void SetBeforeSwapHook(TSwapHook hook, void* userData) {
  Win.BeforeSwap = hook;
  Win.BeforeSwapData = userData;
}

void SwapFrameBuffers() {
  if (Win.BeforeSwap) Win.BeforeSwap(Win.BeforeSwapData);
  if (Win.ScreenshotWanted) {
    Win.ScreenshotWanted = false;
    TakeScreenshot();
  }
  if (Win.DeviceContext) SwapBuffers(Win.DeviceContext);
}

void* ContextProcAddress(const char* name) {
  if (!Wgl.GetProcAddress) return nullptr;
  PROC function = Wgl.GetProcAddress(name);
  // Drivers answer a missing function with null or a small number; the
  // functions of OpenGL 1.1 only opengl32.dll itself exports.
  const auto bits = reinterpret_cast<intptr_t>(function);
  if (bits >= -1 && bits <= 3) function = ::GetProcAddress(Wgl.Library, name);
  return reinterpret_cast<void*>(function);
}

}  // namespace vanu
