#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/options_dialog.h"
#include "platform/window.h"
#include "platform/window_probe.h"

namespace vanu {
namespace {

// Starts a headless run asking for a full-screen window and the options
// dialog, and reports on stderr what it got.
[[noreturn]] void ReportHeadlessRun() {
#ifndef _WIN32
  unsetenv("SDL_VIDEODRIVER");
#endif
  EnableHeadless();
  PlatformInit();
  int32_t width = 64;
  int32_t height = 48;
  CreateGameWindow(width, height, true, "vanu headless");
  uint8_t screenModeIndex = 2;
  uint8_t fullscreen = 0;
  const bool ok = RunOptionsDialog(screenModeIndex, fullscreen);
  std::fprintf(stderr, "driver=%s hidden=%d fullscreen=%d size=%dx%d dialog=%d\n", test::WindowSystemName().c_str(),
               test::GameWindowHidden(), test::GameWindowCoversTheScreen(), width, height, ok);
  std::exit(0);
}

// In a fresh child process, so that the video driver is chosen anew.
TEST(HeadlessDeathTest, OffScreenHiddenWindowedAndNoDialog) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
#ifdef _WIN32
  const char* const expected = "driver=win32 hidden=1 fullscreen=0 size=64x48 dialog=1";
#else
  const char* const expected = "driver=offscreen hidden=1 fullscreen=0 size=64x48 dialog=1";
#endif
  EXPECT_EXIT(ReportHeadlessRun(), testing::ExitedWithCode(0), expected);
}

}  // namespace
}  // namespace vanu
