// Shaders and render targets drawn by Mesa: pictures compared with
// references under tests/render/pictures, and pixels read back where one
// value tells the story.
#include <gtest/gtest.h>

#include <string>

#include "app/app_init.h"
#include "app/application.h"
#include "bitmaps/bitmap.h"
#include "bitmaps/bitmap_generators.h"
#include "bitmaps/unit_quad.h"
#include "models/mesh_producers.h"
#include "platform/frame_capture.h"
#include "platform/window.h"
#include "render/drawing.h"
#include "render/render_target.h"
#include "render/shader.h"
#include "support/picture_compare.h"
#include "tests/render/render_fixture_gl.h"

namespace vanu::test {
namespace {

class GpuWindowTest : public RenderWindowTest {
 protected:
  void SetUp() override {
    RenderWindowTest::SetUp();
    InitApplication();
    App = New<TJApplication>(TClassId::Application);
    TheApplication = App;
    App->UpdateViewport(ScreenWidth(), ScreenHeight());
  }
  void TearDown() override {
    TheApplication = nullptr;
    RenderWindowTest::TearDown();
  }

  TShader* NewShader(const char* fragment) {
    auto* shader = New<TShader>(TClassId::Shader, App->Content);
    shader->FragmentSource = fragment;
    return shader;
  }
  void Select(TRenderTarget* target) {
    auto* select = New<TSetRenderTarget>(TClassId::SetRenderTarget);
    select->RenderTarget = target;
    select->Execute();
  }
  // A square of 3 x 3 units facing the viewer, most of the frame.
  static void DrawSquare() {
    ApplyTransform({0, 0, 0}, {0, 0, 0}, {3, 3, 3});
    DrawUnitQuad();
  }
  // The RGBA of pixel (x, y) of what is bound for drawing, bottom-left origin.
  static std::vector<int> PixelAt(int x, int y) {
    uint8_t rgba[4] = {};
    gl.ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }
  // The frame as drawn so far against pictures/<name>.png.
  void ExpectFrame(const std::string& name) {
    RestoreDefaultMaterial();
    std::vector<uint8_t> rgba;
    ReadFramePixels(rgba);
    const std::string reference = std::string(VANU_SOURCE_DIR) + "/tests/render/pictures/" + name + ".png";
    EXPECT_EQ(ComparePicture(reference, name, ScreenWidth(), ScreenHeight(), rgba, 3), "");
  }

  TJApplication* App = nullptr;
};

// Red grows to the right and green upwards with the window position; the
// blue comes from a uniform.
TEST_F(GpuWindowTest, FragmentShaderGradient) {
  TShader* shader = NewShader(R"(uniform float blue;
void main() {
  gl_FragColor = vec4(gl_FragCoord.x / 128.0, gl_FragCoord.y / 128.0, blue, 1.0);
}
)");
  auto* blue = New<TShaderVariable>(TClassId::ShaderVariable, shader->Uniforms);
  blue->UniformName = "blue";
  blue->Value = 0.5f;
  TMaterial* material = NewMaterial();
  material->Shader = shader;
  BeginFrame();
  ApplyMaterial(RenderState.CurrentMaterial, material);
  DrawSquare();
  ExpectFrame("shader_gradient");
}

// The second layer's texture reaches the sampler called tex2.
TEST_F(GpuWindowTest, SamplerTex2ReadsUnitOne) {
  TMaterial* material = NewMaterial();
  for (const TColorF& colour : {TColorF{1, 0, 0, 1}, TColorF{0, 1, 0, 1}}) {
    auto* bitmap = New<TJBitmap>(TClassId::Bitmap);
    auto* rect = New<TBitmapRect>(TClassId::BitmapRect, bitmap->Producers);
    rect->Color = colour;
    rect->Rect = {-1, -1, 1, 1};
    New<TMaterialTexture>(TClassId::MaterialTexture, material->Textures)->Bitmap = bitmap;
  }
  material->Shader = NewShader("uniform sampler2D tex2;\nvoid main() { gl_FragColor = texture2D(tex2, vec2(0.5)); }\n");
  BeginFrame();
  ApplyMaterial(RenderState.CurrentMaterial, material);
  DrawSquare();
  EXPECT_EQ(PixelAt(64, 64), (std::vector<int>{0, 255, 0, 255}));
}

TEST_F(GpuWindowTest, AShaderThatFailsDrawsOnAndSaysWhyOnce) {
  TMaterial* broken = NewMaterial();
  broken->Shader = NewShader("void main() { gl_FragColor = not glsl; }\n");
  TMaterial* plain = NewMaterial();
  testing::internal::CaptureStderr();
  for (float time : {1.0f, 2.0f}) {
    App->Time = time;
    BeginFrame();
    ApplyMaterial(RenderState.CurrentMaterial, broken);
    DrawSquare();
    ApplyMaterial(RenderState.CurrentMaterial, plain);
    ApplyMaterial(RenderState.CurrentMaterial, broken);
  }
  const std::string printed = testing::internal::GetCapturedStderr();
  const std::string heading = "vanu: App.Content[0] (Shader): the fragment shader does not compile:\n";
  const size_t at = printed.find(heading);
  ASSERT_NE(at, std::string::npos) << printed;
  EXPECT_EQ(printed.find(heading, at + 1), std::string::npos) << printed;
  EXPECT_GT(printed.size(), heading.size() + 1);  // and the driver's log
}

TEST_F(GpuWindowTest, ATargetClearsToItsColourWithAlphaZero) {
  auto* target = New<TRenderTarget>(TClassId::RenderTarget);
  target->FixedWidth = 16;
  target->FixedHeight = 8;
  target->ClearColor = {0.2f, 0.4f, 0.6f, 1};
  Select(target);
  const std::vector<int> pixel = PixelAt(15, 7);
  const std::vector<int> expected = {51, 102, 153, 0};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(pixel[i], expected[i], 1) << i;
  EXPECT_EQ(App->ActualViewportRatio, 2.0f);
  Select(nullptr);
  EXPECT_EQ(App->ActualViewportRatio, 1.0f);
}

// A lit cube drawn into a 64 x 64 target on a yellow ground, then the
// target shown on a tilted plane in the window.
TEST_F(GpuWindowTest, SceneThroughARenderTargetOntoAPlane) {
  auto* target = New<TRenderTarget>(TClassId::RenderTarget);
  target->FixedWidth = 64;
  target->FixedHeight = 64;
  target->ClearColor = {0.9f, 0.8f, 0.2f, 1};
  TMaterial* clay = NewMaterial();
  clay->Color = {0.9f, 0.45f, 0.2f, 1};
  auto* cube = New<TMesh>(TClassId::Mesh);
  New<TMeshBox>(TClassId::MeshBox, cube->Producers);
  TMaterial* screen = NewMaterial();
  screen->Light = 0;
  screen->TwoSided = 255;
  auto* layer = New<TMaterialTexture>(TClassId::MaterialTexture, screen->Textures);
  layer->RenderTarget = target;
  layer->TexCoords = 1;  // the plane's own coordinates
  auto* plane = New<TMesh>(TClassId::Mesh);
  New<TMeshBox>(TClassId::MeshBox, plane->Producers)->PlaneOnly = 255;

  BeginFrame();
  Select(target);
  gl.PushMatrix();
  ApplyMaterial(RenderState.CurrentMaterial, clay);
  ApplyTransform({0, 0, 0}, {0.08f, 0.12f, 0}, {1, 1, 1});
  DrawMesh(cube);
  gl.PopMatrix();
  Select(nullptr);
  ApplyMaterial(RenderState.CurrentMaterial, screen);
  ApplyTransform({0, 0, 0}, {0.05f, -0.1f, 0}, {1.4f, 1.4f, 1});
  DrawMesh(plane);
  ExpectFrame("render_target_plane");
}

}  // namespace
}  // namespace vanu::test
