// The options dialog in a plain window: the portable dialog decides what
// clicks and keys do and paints the picture; this file only feeds it the
// window's messages and shows the picture.
#include "core/fatal.h"
#include "platform/font_raster.h"
#include "platform/options_dialog.h"
#include "platform/watchdog.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"

namespace vanu {

namespace {

// Registered by OpenDialogWindow and unregistered by RunOptionsDialog once the window is gone, so
// each run registers the class afresh.
constexpr const wchar_t* DialogWindowClass = L"VanuOptions";

// Lives on RunOptionsDialog's stack for the whole message loop; the window procedure reaches it
// through the window's user data. Canvas holds the last picture DrawOptionsDialog made, and Paint
// only copies it.
struct TDialogWindow {
  TOptionsDialog Dialog;
  TFontRasterizer Font{/*bold=*/false};
  TCanvas Canvas;
};

// When this returns false, key is left unset and the caller passes the message to DefWindowProcW.
// O and C count only when alt is true, so a plain O or C is not taken.
bool KeyFromVirtualKey(WPARAM virtualKey, bool alt, TDialogKey& key) {
  switch (virtualKey) {
    case VK_UP: key = TDialogKey::Up; return true;
    case VK_DOWN: key = TDialogKey::Down; return true;
    case VK_SPACE: key = TDialogKey::Space; return true;
    case VK_RETURN: key = TDialogKey::Return; return true;
    case VK_ESCAPE: key = TDialogKey::Escape; return true;
    case 'O': key = TDialogKey::AltO; return alt;
    case 'C': key = TDialogKey::AltC; return alt;
    default: return false;
  }
}

// The canvas's 0xAARRGGBB words are, byte by byte, the blue-green-red order
// of a 32-bit device-independent bitmap.
void Paint(HWND window, const TCanvas& canvas) {
  PAINTSTRUCT paint;
  HDC deviceContext = BeginPaint(window, &paint);
  BITMAPINFO picture{};
  picture.bmiHeader.biSize = sizeof picture.bmiHeader;
  picture.bmiHeader.biWidth = canvas.Width;
  picture.bmiHeader.biHeight = -canvas.Height;  // top row first
  picture.bmiHeader.biPlanes = 1;
  picture.bmiHeader.biBitCount = 32;
  picture.bmiHeader.biCompression = BI_RGB;
  // Copies all of the canvas's rows to the client's top-left corner; the client area was sized to
  // the canvas, so the picture fills it exactly.
  SetDIBitsToDevice(deviceContext, 0, 0, DWORD(canvas.Width), DWORD(canvas.Height), 0, 0, 0, UINT(canvas.Height),
                    canvas.Pixels.data(), &picture, DIB_RGB_COLORS);
  EndPaint(window, &paint);
}

// Whether the message changed the dialog.
bool HandleDialogMessage(TOptionsDialog& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  TDialogKey key;
  switch (message) {
    case WM_CLOSE: CloseOptionsDialog(dialog); return true;
    case WM_LBUTTONDOWN:
      // Client coordinates are signed 16-bit values, so the cast keeps a point left of or above
      // the client negative instead of large.
      ClickOptionsDialog(dialog, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Keys pressed while Alt is held arrive as WM_SYSKEYDOWN, which is what sets the Alt flag
      // here.
      if (!KeyFromVirtualKey(wParam, message == WM_SYSKEYDOWN, key)) return false;
      PressOptionsDialogKey(dialog, key);
      return true;
    default: return false;
  }
}

LRESULT CALLBACK DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until OpenDialogWindow stores the state after CreateWindowExW returns, so messages sent
  // during creation get the default handling.
  auto* state = reinterpret_cast<TDialogWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!state) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_PAINT) {
    Paint(window, state->Canvas);
    return 0;
  }
  // Answering WM_SYSCHAR here keeps DefWindowProcW from acting on an Alt letter, and answering
  // WM_ERASEBKGND claims the background as already erased.
  if (message == WM_SYSCHAR || message == WM_ERASEBKGND) return 1;  // no beep, no flicker
  if (!HandleDialogMessage(state->Dialog, message, wParam, lParam))
    return DefWindowProcW(window, message, wParam, lParam);
  // Any handled message redraws the whole canvas; the window is then invalidated without erasing,
  // and the next WM_PAINT shows the new picture.
  DrawOptionsDialog(state->Dialog, state->Font, state->Canvas);
  InvalidateRect(window, nullptr, FALSE);
  return 0;
}

HWND OpenDialogWindow(TDialogWindow& state) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = DialogWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the standard arrow
  windowClass.lpszClassName = DialogWindowClass;
  RegisterClassExW(&windowClass);
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // Grows the canvas size by the caption and frame, so the client area comes out exactly as large
  // as the canvas.
  RECT outer = {0, 0, state.Canvas.Width, state.Canvas.Height};
  AdjustWindowRectEx(&outer, style, FALSE, WS_EX_DLGMODALFRAME);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  // Centred on the primary screen by its outer size.
  HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, DialogWindowClass, WideFromUtf8(OptionsDialogTitle).c_str(),
                                style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (!window) FatalError(WithSystemReason("Unable to create window."));
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(window);
  return window;
}

}  // namespace

bool RunOptionsDialog(uint8_t& screenModeIndex, uint8_t& fullscreen) {
  // With no window to show, the values stay as passed and the result counts as OK.
  if (Win.Headless) return true;
  TDialogWindow state;
  OpenOptionsDialog(state.Dialog, screenModeIndex, fullscreen);
  state.Font.SetPixelSize(12);
  // Drawn before the window opens, because OpenDialogWindow sizes the window from the canvas and
  // the first WM_PAINT shows this picture.
  DrawOptionsDialog(state.Dialog, state.Font, state.Canvas);
  HWND window = OpenDialogWindow(state);
  // The dialog waits for the player as long as it takes: no frame limit
  // meanwhile. A quit signal cancels it.
  const bool watching = StopWatchdog();
  // A Result of 0 means the player has not decided yet.
  while (state.Dialog.Result == 0 && QuitSignal() == 0) {
    // Waits at most 100 ms for input, so the quit signal is checked at least that often even when
    // no messages come.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG message;
    // Dispatching stops once a message has set Result; anything still queued is left for the drain
    // below.
    while (state.Dialog.Result == 0 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // Only restarted if StopWatchdog reported it running.
  if (watching) StartWatchdog();
  DestroyWindow(window);
  // Must come after DestroyWindow: a class cannot be unregistered while a window of it still
  // exists.
  UnregisterClassW(DialogWindowClass, GetModuleHandleW(nullptr));
  // Nothing typed or clicked in the dialog reaches the game.
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  // The values are copied back whatever the outcome, cancel and quit signal included; only
  // DialogOk makes the call return true.
  screenModeIndex = state.Dialog.ScreenModeIndex;
  fullscreen = state.Dialog.Fullscreen;
  return state.Dialog.Result == DialogOk;
}

}  // namespace vanu
