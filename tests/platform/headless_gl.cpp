#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/window.h"
#include "platform/options_dialog.h"

namespace vanu {
namespace {

// Starts a headless run asking for a full-screen window and the options
// dialog, and reports on stderr what it got.
[[noreturn]] void ReportHeadlessRun() {
  unsetenv("SDL_VIDEODRIVER");
  EnableHeadless();
  PlatformInit();
  int32_t width = 64;
  int32_t height = 48;
  CreateGameWindow(width, height, true, "vanu headless");
  uint8_t screenModeIndex = 2;
  uint8_t fullscreen = 0;
  const bool ok = RunOptionsDialog(screenModeIndex, fullscreen);
  const Uint32 flags = SDL_GetWindowFlags(SDL_GL_GetCurrentWindow());
  std::fprintf(stderr, "driver=%s hidden=%d fullscreen=%d size=%dx%d dialog=%d\n", SDL_GetCurrentVideoDriver(),
               (flags & SDL_WINDOW_HIDDEN) != 0, (flags & SDL_WINDOW_FULLSCREEN) != 0, width, height, ok);
  std::exit(0);
}

// In a fresh child process, so that the video driver is chosen anew.
TEST(HeadlessDeathTest, OffScreenHiddenWindowedAndNoDialog) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ReportHeadlessRun(), testing::ExitedWithCode(0),
              "driver=offscreen hidden=1 fullscreen=0 size=64x48 dialog=1");
}

}  // namespace
}  // namespace vanu
