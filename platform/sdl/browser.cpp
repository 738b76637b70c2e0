// Opening a web address in the user's browser. SDL hands the address to the
// desktop's URL handler (xdg-open on Linux) as one argument of a program it
// starts directly, so no shell ever parses it.
#include <SDL.h>

#include "platform/web.h"

namespace vanu {

namespace {

// The tests' stand-in for the system's URL handler; null uses the system's.
TUrlOpener UrlOpener = nullptr;

}  // namespace

bool OpenWebBrowser(const char* address) {
  if (!IsWebAddress(address)) return false;
  if (UrlOpener) return UrlOpener(address);
  return SDL_OpenURL(address) == 0;
}

void SetUrlOpener(TUrlOpener opener) { UrlOpener = opener; }

}  // namespace vanu
