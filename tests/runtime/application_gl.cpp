// The application on a real window and OpenGL context (Mesa), under Xvfb or
// SDL's off-screen driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/fatal.h"
#include "platform/frame_capture.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "runtime/game.h"
#include "runtime/headless.h"
#include "support/picture_compare.h"
#include "support/temp_dir.h"
#include "tests/app/app_fixture.h"

namespace vanu::test {
namespace {

// The clear colour (0.25, 0.5, 0.75) as 8-bit channels.
constexpr uint8_t ClearRed = 64, ClearGreen = 128, ClearBlue = 191;

// Fixture for tests that open a real window: it loads the OpenGL library and sets a known clear
// colour and caption before any test body runs, so a cleared frame has a predictable colour.
class AppWindowTest : public AppTest {
 protected:
  AppWindowTest() {
    LoadOpenGL(OpenGLLibraryName);
    App->ClearColor = {0.25f, 0.5f, 0.75f, 1.0f};
    App->Caption = "vanu test";
  }
};

// Keeps the centre pixel of the frame as it is just before the swap.
struct TCentrePixel {
  // Starts zeroed, so if the hook never runs the pixel stays black and ExpectClearColour fails.
  uint8_t Rgba[4] = {};
  // Has the plain function-plus-user-data shape the before-swap hook takes; data must point to a
  // TCentrePixel.
  static void Read(void* data) {
    std::vector<uint8_t> pixels;
    ReadFramePixels(pixels);
    // Byte offset of the centre pixel: row H/2 times the width plus column W/2, times 4 bytes per
    // RGBA pixel; for 320 x 200 that is (100 * 320 + 160) * 4 = 128640.
    const size_t centre = (static_cast<size_t>(ScreenHeight() / 2) * ScreenWidth() + ScreenWidth() / 2) * 4;
    std::copy_n(pixels.begin() + centre, 4, static_cast<TCentrePixel*>(data)->Rgba);
  }
};

// Allows one step either way because 0.5 and 0.75 scale to 127.5 and 191.25, which a driver may
// round either way.
void ExpectClearColour(const uint8_t* rgba) {
  EXPECT_NEAR(rgba[0], ClearRed, 1);
  EXPECT_NEAR(rgba[1], ClearGreen, 1);
  EXPECT_NEAR(rgba[2], ClearBlue, 1);
}

TEST_F(AppWindowTest, FrameIsClearedToTheClearColour) {
  // Needs a real X server, so without DISPLAY the test is skipped rather than failed.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  App->WindowWidth = 320;
  App->WindowHeight = 200;
  StartUp(*App);
  ASSERT_EQ(ScreenWidth(), 320);
  ASSERT_EQ(ScreenHeight(), 200);
  EXPECT_GE(App->TargetFrameRate, 10);
  EXPECT_LE(App->TargetFrameRate, 200);
  TCentrePixel centre;
  // The hook is cleared right after the one frame, because it points at the local centre, which no
  // longer exists once the test returns.
  SetBeforeSwapHook(&TCentrePixel::Read, &centre);
  FrameStep(*App);
  SetBeforeSwapHook(nullptr, nullptr);
  ExpectClearColour(centre.Rgba);
}

TEST_F(AppWindowTest, ProjectWindowSizesAlwaysGiveAUsableWindow) {
  EnableHeadless();
  struct Case {
    int32_t Width, Height;
  };
  // Negative, zero, enormous (1 << 30 per side) and one-pixel sizes; each must still give a window
  // between 1 and 65536 pixels wide.
  for (const Case c : {Case{-640, 480}, Case{0, 0}, Case{1 << 30, 1 << 30}, Case{1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height);
    App->WindowWidth = c.Width;
    App->WindowHeight = c.Height;
    StartUp(*App);
    EXPECT_GT(ScreenWidth(), 0);
    EXPECT_GT(ScreenHeight(), 0);
    EXPECT_LE(ScreenWidth(), 1 << 16);
    FrameStep(*App);
    EXPECT_EQ(App->ViewportWidth, ScreenWidth());
    // Closing the platform ends each case, so the next StartUp opens a fresh window.
    ClosePlatform(*App);
  }
}

// A fatal error while the sound plays closes the window and joins the audio
// thread before the process ends: exit status 1, never an abort.
TEST_F(AppWindowTest, FatalErrorDuringTheGameStopsTheSoundAndExitsWithOne) {
  // The threadsafe style re-runs the test binary for the child process instead of forking the
  // running one, which gtest advises when threads such as the audio thread exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EnableHeadless();
  // The child must exit with status 1 and print the message on stderr; an abort would fail this.
  EXPECT_EXIT(
      {
        StartUp(*App);
        FrameStep(*App);
        FatalError("the game broke");
      },
      testing::ExitedWithCode(1), "VANU Error: the game broke");
}

TEST_F(AppWindowTest, HeadlessRunWritesTheChosenFramesOnTheVirtualClock) {
  const std::filesystem::path dir = test::MakeTempDir("headless");
  App->WindowWidth = 64;
  App->WindowHeight = 48;
  THeadlessRun run;
  run.Frames = 5;
  run.FramesPerSecond = 20;
  // Frames are given out of order on purpose; the expected list below is in frame order.
  run.SavedFrames = {3, 1};
  run.OutputDir = dir.string();
  const std::vector<std::string> written = RunHeadless(App, run);
  EXPECT_EQ(written, (std::vector<std::string>{HeadlessFramePath(run.OutputDir, 1),
                                               HeadlessFramePath(run.OutputDir, 3)}));
  // Five steps of exactly 1/20 s.
  EXPECT_FLOAT_EQ(App->Time, 0.25f);
  // Each of the five steps advances by exactly 1/20 s, so the last delta is 0.05.
  EXPECT_FLOAT_EQ(App->DeltaTime, 0.05f);
  int32_t width = 0, height = 0;
  // Index 1 of the written list is frame 3.
  const std::vector<uint8_t> pixels = test::ReadPngFile(written.at(1), width, height);
  ASSERT_EQ(pixels.size(), 64u * 48u * 4u);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 48);
  // The centre of 64 x 48 is byte (24 * 64 + 32) * 4 = 6272.
  ExpectClearColour(&pixels[(24 * 64 + 32) * 4]);
}

}  // namespace
}  // namespace vanu::test
