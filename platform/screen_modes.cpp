/*
 * Display-mode lookup; a negative index also gives entry 2.
 */
#include "platform/screen_modes.h"

namespace vanu {

TScreenMode ScreenModeAt(int32_t index) {
  if (index < 0 || index >= ScreenModeCount) return ScreenModes[2];
  return ScreenModes[index];
}

}  // namespace vanu
