/*
 * Shows the options dialog in its own SDL window. The dialog is drawn into a TCanvas with a
 * 12-pixel font, copied to the window surface, and sent each SDL event until its Result is set or
 * a quit signal arrives. The chosen screen mode and full-screen flag are then written back to the
 * caller.
 */
#include "core/fatal.h"
#include "platform/font_raster.h"
#include "platform/options_dialog.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/watchdog.h"

namespace vanu {

namespace {

// O and C count only while Alt is held. Without Alt the function returns false, so a plain key
// press does nothing.
bool KeyFromSdl(const SDL_KeyboardEvent& event, TDialogKey& key) {
  const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
  switch (event.keysym.sym) {
    case SDLK_UP: key = TDialogKey::Up; return true;
    case SDLK_DOWN: key = TDialogKey::Down; return true;
    case SDLK_SPACE: key = TDialogKey::Space; return true;
    case SDLK_RETURN: case SDLK_KP_ENTER: key = TDialogKey::Return; return true;
    case SDLK_ESCAPE: key = TDialogKey::Escape; return true;
    case SDLK_o: key = TDialogKey::AltO; return alt;
    case SDLK_c: key = TDialogKey::AltC; return alt;
    default: return false;
  }
}

// Both a quit event and the window's close button go to CloseOptionsDialog; only left-button
// clicks reach the dialog.
void HandleDialogEvent(TOptionsDialog& dialog, const SDL_Event& event) {
  TDialogKey key;
  switch (event.type) {
    case SDL_QUIT: CloseOptionsDialog(dialog); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) CloseOptionsDialog(dialog);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) ClickOptionsDialog(dialog, event.button.x, event.button.y);
      break;
    case SDL_KEYDOWN:
      if (KeyFromSdl(event.key, key)) PressOptionsDialogKey(dialog, key);
      break;
    default: break;
  }
}

// The surface uses the canvas pixels as 32-bit ARGB rows of Width*4 bytes. It is made and freed on
// every call, so it always matches the canvas's current size.
void Present(SDL_Window* window, TCanvas& canvas) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(canvas.Pixels.data(), canvas.Width, canvas.Height, 32,
                                                            canvas.Width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (target && picture) {
    SDL_BlitSurface(picture, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(window);
  }
  SDL_FreeSurface(picture);
}

}  // namespace

bool RunOptionsDialog(uint8_t& screenModeIndex, uint8_t& fullscreen) {
  // Without a display, the values stay unchanged and the answer is OK.
  if (Sdl.Headless) return true;
  TOptionsDialog dialog;
  OpenOptionsDialog(dialog, screenModeIndex, fullscreen);
  TFontRasterizer font(/*bold=*/false);
  font.SetPixelSize(12);
  TCanvas canvas;
  DrawOptionsDialog(dialog, font, canvas);
  SDL_Window* window = SDL_CreateWindow(OptionsDialogTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        canvas.Width, canvas.Height, SDL_WINDOW_SHOWN);
  if (!window) FatalError(WithSdlReason("Unable to create window."));
  SDL_RaiseWindow(window);
  // The dialog waits for the player as long as it takes: no frame limit
  // meanwhile. A quit signal cancels it.
  const bool watching = StopWatchdog();
  while (dialog.Result == 0 && QuitSignal() == 0) {
    Present(window, canvas);
    SDL_Event event;
    // The 100 ms timeout means a quit signal is noticed within about a tenth of a second even when
    // no event comes.
    if (!SDL_WaitEventTimeout(&event, 100)) continue;
    HandleDialogEvent(dialog, event);
    DrawOptionsDialog(dialog, font, canvas);
  }
  if (watching) StartWatchdog();
  SDL_DestroyWindow(window);
  // Nothing typed or clicked in the dialog reaches the game.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // Both values are written back whether the player chose OK or not; the return value is what
  // tells the two apart.
  screenModeIndex = dialog.ScreenModeIndex;
  fullscreen = dialog.Fullscreen;
  return dialog.Result == DialogOk;
}

}  // namespace vanu
