#include "platform/win32/codes.h"

namespace vanu {

namespace {

struct TKeyRange {
  uint32_t First, Last;
};

// Backspace, Tab, Return, Shift .. Caps Lock, Escape, Space .. the arrows,
// Print Screen .. Delete, digits, letters and the Windows and menu keys, the
// keypad, F1 .. F24, Num Lock and Scroll Lock, and the US layout's
// punctuation.
constexpr TKeyRange GameKeys[] = {
    {8, 9},     {13, 13},   {16, 20},   {27, 27},   {32, 40},   {44, 46},   {48, 57},
    {65, 93},   {96, 107},  {109, 135}, {144, 145}, {186, 192}, {219, 222},
};

}  // namespace

int32_t GameKeyFromVirtualKey(uint32_t virtualKey) {
  for (const TKeyRange& range : GameKeys)
    if (virtualKey >= range.First && virtualKey <= range.Last) return static_cast<int32_t>(virtualKey);
  return 0;
}

}  // namespace vanu
