#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gl_window_fixture.h"
#include "platform/clock.h"
#include "platform/frame_capture.h"
#include "platform/input.h"
#include "platform/window.h"
#include "platform/window_probe.h"
#include "support/picture_compare.h"
#include "support/temp_dir.h"

namespace vanu {
namespace {

class MessageLoopTest : public GLWindowTest {
 protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    int32_t width = 32, height = 32;
    CreateGameWindow(width, height, false, "vanu events");
    // The pointer rests outside the window, so no real motion competes with
    // the events the tests push; then the queue starts empty.
    test::ForgetPendingEvents();
  }

  // Runs the loop; each frame calls OnFrame with the frame's number from 1
  // and stops after FrameLimit frames.
  int Run(uint8_t escapeQuits) {
    Frames = 0;
    RunMessageLoop(
        [](void* self) {
          auto& test = *static_cast<MessageLoopTest*>(self);
          ++test.Frames;
          if (test.OnFrame) test.OnFrame(test.Frames);
          return test.Frames < test.FrameLimit;
        },
        this, &escapeQuits);
    return Frames;
  }

  int Frames = 0;
  int FrameLimit = 3;
  std::function<void(int)> OnFrame;
};

using test::PushKey;

TEST_F(MessageLoopTest, KeyEventsReachTheKeyStatesBeforeTheFrame) {
  PushKey('A', true);
  PushKey(38, true);
  bool seen = false;
  OnFrame = [&](int frame) {
    if (frame == 1) seen = IsKeyDown('a') && IsKeyDown('A') && IsKeyDown('^');
    if (frame == 2) PushKey('A', false);
  };
  EXPECT_EQ(Run(0), 3);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(IsKeyDown('a'));
  EXPECT_TRUE(IsKeyDown('^'));
}

TEST_F(MessageLoopTest, MouseEventsReachTheInputState) {
  test::PushMouseButton(LeftMouseButtonKey, true);
  test::PushMouseMove(10, 20);
  FrameLimit = 1;
  Run(0);
  EXPECT_TRUE(IsKeyDown('{'));
  EXPECT_FALSE(IsKeyDown('}'));
  EXPECT_EQ(Input.MouseX, 10);
  EXPECT_EQ(Input.MouseY, 20);
}

TEST_F(MessageLoopTest, EscapeReleaseQuitsOnlyWhenAllowed) {
  PushKey(27, true);
  PushKey(27, false);
  EXPECT_EQ(Run(0), 3);  // only the key state changes
  EXPECT_FALSE(IsKeyDown(27));

  PushKey(27, true);
  PushKey(27, false);
  EXPECT_EQ(Run(255), 0);  // the quit is taken before any frame
  EXPECT_FALSE(IsKeyDown(27));

  // Released during frame 1: the loop stops at the next pass.
  OnFrame = [](int frame) {
    if (frame == 1) PushKey(27, false);
  };
  EXPECT_EQ(Run(1), 1);
}

TEST_F(MessageLoopTest, QuitEventEndsTheLoop) {
  OnFrame = [](int frame) {
    if (frame == 2) test::PushClose();
  };
  FrameLimit = 100;
  EXPECT_EQ(Run(0), 2);
}

// A frame stuck in a loop asks whether the window was closed: the close is
// seen without being taken, so the loop still ends on it.
TEST_F(MessageLoopTest, AWaitingCloseIsSeenAndLeftForTheLoop) {
  EXPECT_FALSE(QuitEventWaiting());
  test::PushClose();
  EXPECT_TRUE(QuitEventWaiting());
  EXPECT_TRUE(QuitEventWaiting());
  FrameLimit = 100;
  EXPECT_EQ(Run(0), 0);
  EXPECT_FALSE(QuitEventWaiting());
}

// F12 is the player's: the frame after it is written as numbered PNGs, each
// press to the next free number, and the game never sees the key.
TEST_F(MessageLoopTest, F12WritesNumberedScreenshotsBesideTheProject) {
  const std::string dir = test::MakeTempDir("shots");
  SetScreenshotProject(dir + "/game.dat");
  OnFrame = [&](int frame) {
    if (frame == 1 || frame == 2) PushKey(123, true);
    gl.ClearColor(0, 1, 0, 0);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    SwapFrameBuffers();
  };
  testing::internal::CaptureStderr();
  Run(0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(IsKeyDown(123));
  EXPECT_NE(said.find("screenshot written: " + dir + "/game-001.png"), std::string::npos) << said;
  EXPECT_NE(said.find("game-002.png"), std::string::npos) << said;
  int32_t width = 0, height = 0;
  const std::vector<uint8_t> rgba = test::ReadPngFile(dir + "/game-002.png", width, height);
  ASSERT_EQ(rgba.size(), 32u * 32u * 4u);
  EXPECT_EQ(rgba[0], 0);
  EXPECT_EQ(rgba[1], 255);
  EXPECT_EQ(rgba[3], 255);  // opaque, whatever the frame buffer's alpha held

  // A folder that cannot be written to: a message, no picture, no crash.
  SetScreenshotProject(dir + "/missing/game.dat");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(TakeScreenshot());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("screenshot not written: " + dir + "/missing/game-001.png"),
            std::string::npos);
  std::filesystem::remove_all(dir);
}

// Alt+Enter is the player's too: the window covers the screen, then is a
// window again; the game never sees Return. The window system may take a few
// frames to resize the window.
TEST_F(MessageLoopTest, AltEnterSwitchesToTheWholeScreenAndBack) {
  int32_t desktopWidth = 0, desktopHeight = 0;
  test::DesktopSize(desktopWidth, desktopHeight);
  OnFrame = [&](int) {
    if (ScreenWidth() == desktopWidth) FrameLimit = 0;
    SleepMilliseconds(10);
  };
  FrameLimit = 100;
  PushKey(13, true, /*alt=*/true);
  Run(0);
  EXPECT_EQ(ScreenWidth(), desktopWidth);
  EXPECT_EQ(ScreenHeight(), desktopHeight);
  EXPECT_TRUE(test::GameWindowCoversTheScreen());
  EXPECT_FALSE(IsKeyDown('\r'));
  // Back in a window (without a window manager, X leaves it at the size it had).
  FrameLimit = 1;
  PushKey(13, true, /*alt=*/true);
  Run(0);
  EXPECT_FALSE(test::GameWindowCoversTheScreen());
}

TEST_F(MessageLoopTest, TheDrawingSizeFollowsTheWindow) {
  test::ResizeGameWindow(48, 24);
  FrameLimit = 1;
  Run(0);
  EXPECT_EQ(ScreenWidth(), 48);
  EXPECT_EQ(ScreenHeight(), 24);
}

}  // namespace
}  // namespace vanu
