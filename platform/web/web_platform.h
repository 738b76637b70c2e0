// State and helpers shared by the files of the browser back end. Nothing
// outside platform/web/ includes this.
#pragma once

#include <cstdint>

#include "platform/window.h"

// emscripten's lookup of its OpenGL functions, the emulated ones among them
// (in its library, not in its headers).
extern "C" void* emscripten_GetProcAddress(const char* name);

namespace vanu {

struct TWebPlatform {
  // Process settings, kept across ShutdownPlatform.
  bool Headless = false;
  TSwapHook BeforeSwap = nullptr;
  void* BeforeSwapData = nullptr;

  // Between CreateGameWindow and ShutdownPlatform: the page's canvas and its
  // WebGL context.
  bool ContextMade = false;
  int32_t ScreenWidth = 0;
  int32_t ScreenHeight = 0;
  int32_t CursorCounter = 0;
  bool ScreenshotWanted = false;  // F12: written before the next swap
};

extern TWebPlatform Web;

// Key and mouse listeners on the canvas's page (message_loop.cpp).
void ListenToInput();

// What the browser does not offer this player yet: one line on the console
// (the page shows it), the first time each is asked for.
void SayNotInBrowser(const char* what);

// The OpenGL functions the WebGL emulation lacks or gets wrong for this
// engine, by name; null for the others (gl_fixed_function.cpp).
void* FixedFunctionReplacement(const char* name);

}  // namespace vanu
