// SDL hands the address to the desktop's URL handler (xdg-open on Linux) as
// one argument of a program it starts directly, so no shell ever parses it.
#include <SDL.h>

#include "platform/web_rules.h"

namespace vanu {

bool OpenUrlWithSystem(const char* address) { return SDL_OpenURL(address) == 0; }

}  // namespace vanu
