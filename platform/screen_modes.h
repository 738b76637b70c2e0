// The display modes a project and the options dialog choose from.
#pragma once

#include <cstdint>

namespace vanu {

struct TScreenMode {
  int32_t Width;
  int32_t Height;
};

// Index 0 uses the desktop: the window then covers it without a display-mode
// change. The application's ScreenModeIndex and the options dialog use it.
inline constexpr int ScreenModeCount = 6;
inline constexpr TScreenMode ScreenModes[ScreenModeCount] = {
    {-1, -1}, {640, 480}, {800, 600}, {1024, 768}, {1280, 800}, {1280, 1024}};
// The entry for a project's ScreenModeIndex; an index past the table gives
// the default 800 x 600 (entry 2) instead of reading beyond it.
TScreenMode ScreenModeAt(int32_t index);

}  // namespace vanu
