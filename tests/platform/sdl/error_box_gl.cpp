#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window.h"
#include "platform/error_box.h"

namespace vanu {
namespace {

// Each case runs in a fresh child process with a display that cannot be
// used; it must end with status 1 and the message on stderr, never hang on a
// box nobody can see.
TEST(ErrorBoxDeathTest, UnusableDisplayEndsWithTheMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("DISPLAY", ":999", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        EnableErrorBoxes();
        PlatformInit();
      },
      testing::ExitedWithCode(1), "VANU Error: Unable to open a display");
  EXPECT_EXIT(
      {
        setenv("DISPLAY", ":999", 1);
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        EnableErrorBoxes();
        PlatformInit();
      },
      testing::ExitedWithCode(1), "VANU Error: Unable to open a display.\n.*no-such-driver");
}

}  // namespace
}  // namespace vanu
