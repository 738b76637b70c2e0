// Starts the platform for tests that need a real window and OpenGL context:
// on the X display when there is one (xvfb-run), otherwise on SDL's
// off-screen driver; on Windows, on the desktop.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gl.h"
#include "platform/window.h"

namespace vanu {

class GLWindowTest : public testing::Test {
 protected:
  void SetUp() override {
#ifndef _WIN32
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
#endif
    PlatformInit();
  }
  void TearDown() override { ShutdownPlatform(); }
};

}  // namespace vanu
