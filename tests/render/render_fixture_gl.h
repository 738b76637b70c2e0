// The render classes on a real window and OpenGL context (Mesa), under
// Xvfb or SDL's off-screen driver: a hidden 128 x 128 window with the
// render state initialised, and the frame set up as a render pass would.
#pragma once

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "bitmaps/bitmaps_init.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "platform/frame_capture.h"
#include "support/picture_compare.h"
#include "tests/render/render_fixture.h"

namespace vanu::test {

class RenderWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    RegisterTestComponents();
    InitBitmap();
    InitBitmapProducers();
    InitMeshes();
    InitRender();
    Owned = new TJComponentList();
    LoadOpenGL(OpenGLLibraryName);
    EnableHeadless();
    PlatformInit();
    int32_t width = 128, height = 128;
    CreateGameWindow(width, height, false, "vanu render test");
    InitRenderState();
  }
  void TearDown() override {
    delete Owned;
    ShutdownPlatform();
  }

  // Viewport, a 45-degree projection with the camera at (0, 0, 5), a dark
  // blue clear, the light from the viewer, and the default material.
  void BeginFrame() {
    gl.Viewport(0, 0, ScreenWidth(), ScreenHeight());
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    const double top = std::tan(45 * M_PI / 360) * 0.1;
    gl.Frustum(-top, top, -top, top, 0.1, 100);
    gl.Translatef(0, 0, -5);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    gl.ClearColor(0.1f, 0.1f, 0.2f, 0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const GLfloat light[4] = {0.3f, 0.5f, 1, 0};
    gl.Lightfv(GL_LIGHT0, GL_POSITION, light);
    ResetRenderState();
  }

  // Draws `scene` in a lit 128 x 128 frame seen from (0, 0, 5) and compares
  // it with pictures/<name>.png.
  void ExpectPicture(const std::string& name, const std::function<void()>& scene) {
    BeginFrame();
    scene();
    RestoreDefaultMaterial();
    std::vector<uint8_t> rgba;
    ReadFramePixels(rgba);
    const std::string reference = std::string(VANU_SOURCE_DIR) + "/tests/render/pictures/" + name + ".png";
    const std::string fault = ComparePicture(reference, name, ScreenWidth(), ScreenHeight(), rgba, 3);
    EXPECT_EQ(fault, "");
  }

  template <class T>
  T* New(TClassId id, TJComponentList* list = nullptr) {
    return MakeAs<T>(static_cast<int>(id), list ? list : Owned);
  }
  TMaterial* NewMaterial() { return New<TMaterial>(TClassId::Material); }

  TJComponentList* Owned = nullptr;
};

}  // namespace vanu::test
