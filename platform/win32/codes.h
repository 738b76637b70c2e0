// Which of the window system's key codes reach the game. Windows' virtual-key
// codes are the engine's own, so a key passes unchanged; keys the other back
// ends have no code for (media keys, IME keys, the keypad separator) are
// dropped, so a game sees the same set of keys everywhere.
#pragma once

#include <cstdint>

namespace vanu {

// The key code the game sees for a virtual key; 0 for keys it never sees.
int32_t GameKeyFromVirtualKey(uint32_t virtualKey);

}  // namespace vanu
