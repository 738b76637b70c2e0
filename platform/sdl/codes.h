// SDL's key, button and hat codes translated to the codes the engine uses:
// Windows virtual-key codes, the mouse-button slots of the key table, and
// point-of-view hundredths of degrees.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace vanu {

// The virtual-key code of a key; 0 for keys the engine has no code for.
// Letters and digits are their upper-case characters; punctuation takes the
// codes of the US layout's keys.
int32_t VirtualKeyFromSdl(SDL_Keycode key);

// The key-table slot of a mouse button (left 123, middle 124, right 125); 0
// for other buttons.
int32_t MouseButtonKey(uint8_t button);

// A hat position as hundredths of degrees clockwise from forward, or FFFF
// when centred.
uint32_t PovFromHat(uint8_t hat);

}  // namespace vanu
