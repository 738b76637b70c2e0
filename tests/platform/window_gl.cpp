#include <vector>

#include "gl_window_fixture.h"
#include "platform/frame_capture.h"
#include "platform/window.h"
#include "platform/window_probe.h"

namespace vanu {
namespace {

// Presents the frame and returns what it showed, top row first.
std::vector<uint8_t> PresentAndCapture() {
  std::vector<uint8_t> pixels;
  SetBeforeSwapHook([](void* data) { ReadFramePixels(*static_cast<std::vector<uint8_t>*>(data)); }, &pixels);
  SwapFrameBuffers();
  SetBeforeSwapHook(nullptr, nullptr);
  return pixels;
}

TEST_F(GLWindowTest, ClearColourReadsBackTopRowFirst) {
  int32_t width = 64, height = 48;
  CreateGameWindow(width, height, false, "vanu clear");
  EXPECT_EQ(width, 64);
  EXPECT_EQ(ScreenWidth(), 64);
  EXPECT_EQ(ScreenHeight(), 48);

  gl.ClearColor(0.25f, 0.5f, 1.0f, 0.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  gl.Enable(GL_SCISSOR_TEST);
  gl.Scissor(0, 0, 64, 8);  // the bottom eight rows
  gl.ClearColor(1.0f, 0.0f, 0.0f, 0.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  gl.Disable(GL_SCISSOR_TEST);

  const std::vector<uint8_t> pixels = PresentAndCapture();
  ASSERT_EQ(pixels.size(), 64u * 48u * 4u);
  EXPECT_NEAR(pixels[0], 64, 1);
  EXPECT_NEAR(pixels[1], 128, 1);
  EXPECT_EQ(pixels[2], 255);
  const size_t bottomRow = 47u * 64u * 4u;
  EXPECT_EQ(pixels[bottomRow], 255);
  EXPECT_EQ(pixels[bottomRow + 1], 0);
}

// Where two surfaces meet, the depth buffer's precision decides which one
// shows: every platform's window gets the same 16 bits, or the same game
// draws that edge differently.
TEST_F(GLWindowTest, TheDepthBufferHasSixteenBits) {
  int32_t width = 64, height = 48;
  CreateGameWindow(width, height, false, "vanu depth");
  GLint bits = 0;
  gl.GetIntegerv(GL_DEPTH_BITS, &bits);
  EXPECT_EQ(bits, 16);
}

TEST_F(GLWindowTest, WindowSizesAreClampedToTheDesktop) {
  struct {
    int32_t w = 0, h = 0;
  } desktop;
  test::DesktopSize(desktop.w, desktop.h);
  struct TCase {
    int32_t Width, Height;
    int32_t ExpectedWidth, ExpectedHeight;
  };
  const TCase cases[] = {
      {-1, -1, desktop.w, desktop.h},         // screen mode 0: the desktop
      {0, 0, desktop.w, desktop.h},
      {-5, 100, desktop.w, desktop.h},
      {100000, 100000, desktop.w, desktop.h},
      {100000, 20, desktop.w, 20},
      {1, 1, 1, 1},
  };
  for (const TCase& c : cases) {
    int32_t width = c.Width, height = c.Height;
    CreateGameWindow(width, height, false, "vanu sizes");
    EXPECT_EQ(width, c.ExpectedWidth) << c.Width << "x" << c.Height;
    EXPECT_EQ(height, c.ExpectedHeight) << c.Width << "x" << c.Height;
    EXPECT_EQ(ScreenWidth(), width);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
    ShutdownPlatform();
    PlatformInit();
  }
}

// The display may not offer 800 x 600; the size that comes back is the one
// the window really has, so the picture fills it.
TEST_F(GLWindowTest, FullscreenReportsTheSizeOfTheModeTaken) {
  int32_t width = 800, height = 600;
  CreateGameWindow(width, height, true, "vanu full screen");
  int32_t drawableWidth = 0, drawableHeight = 0;
  test::DrawableSize(drawableWidth, drawableHeight);
  EXPECT_EQ(drawableWidth, width);
  EXPECT_EQ(drawableHeight, height);
  EXPECT_EQ(ScreenWidth(), width);
  GLint viewport[4] = {};
  gl.GetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], width);
  EXPECT_EQ(viewport[3], height);
}

TEST_F(GLWindowTest, ExtensionsOfTheContext) {
  int32_t width = 32, height = 32;
  CreateGameWindow(width, height, false, "vanu extensions");
  LoadGLExtensions();
  EXPECT_TRUE(gl.ShadersSupported);
  EXPECT_TRUE(gl.MultiTextureSupported);
  EXPECT_TRUE(gl.VertexBuffersSupported);
  EXPECT_TRUE(gl.FrameBuffersSupported);
  const GLuint shader = gl.CreateShader(GL_FRAGMENT_SHADER);
  EXPECT_NE(shader, 0u);
  gl.DeleteShader(shader);
}

}  // namespace
}  // namespace vanu
