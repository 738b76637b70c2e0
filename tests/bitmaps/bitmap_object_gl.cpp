// The bitmap object: sizes, filters, on-demand textures, Update, TakeOver,
// and production that depends neither on the window nor on the render
// state a material left.
#include <cstring>

#include "bitmap_fixture.h"
#include "core/registry.h"
#include "platform/window.h"

namespace vanu::test {
namespace {

GLint TextureLevelSize(TJBitmap* bitmap, GLint level, GLenum which) {
  bitmap->Bind();
  GLint value = 0;
  gl.GetTexLevelParameteriv(GL_TEXTURE_2D, level, which, &value);
  return value;
}

TEST_F(BitmapGLTest, SizesComeFromTheTable) {
  struct TCase {
    const char* Text;
    GLint Width, Height;
  };
  const TCase cases[] = {
      {"Bitmap: {}", 64, 64},
      {"Bitmap: {Width: 0, Height: 5}", 16, 512},
      {"Bitmap: {Width: 3, Height: 1}", 128, 32},
      {"Bitmap: {Width: 7, Height: 0}", 2048, 16},
      {"Bitmap: {Width: 255, Height: 8}", 2048, 2048},  // beyond the table: its last entry
  };
  for (const TCase& c : cases) {
    TJBitmap* bitmap = Build(c.Text);
    EXPECT_EQ(TextureLevelSize(bitmap, 0, GL_TEXTURE_WIDTH), c.Width) << c.Text;
    EXPECT_EQ(TextureLevelSize(bitmap, 0, GL_TEXTURE_HEIGHT), c.Height) << c.Text;
    EXPECT_EQ(bitmap->PixelWidth(), c.Width) << c.Text;
  }
}

TEST_F(BitmapGLTest, ANewBitmapIsTransparentBlack) {
  const TPixels p = Produce("Bitmap: {}");
  ASSERT_EQ(p.Rgba.size(), 64u * 64u * 4u);
  EXPECT_EQ(p.Lit(), 0);
}

TEST_F(BitmapGLTest, FiltersAndMipmaps) {
  struct TCase {
    const char* Text;
    GLint Min, Mag;
  };
  const TCase cases[] = {
      {"Bitmap: {Filter: 0, Producers: [BitmapRect: {}]}", GL_LINEAR, GL_LINEAR},
      {"Bitmap: {Filter: 1, Producers: [BitmapRect: {}]}", GL_NEAREST, GL_NEAREST},
      {"Bitmap: {Filter: 2, Producers: [BitmapRect: {}]}", GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
      {"Bitmap: {Filter: 9}", GL_LINEAR, GL_LINEAR},
  };
  for (const TCase& c : cases) {
    TJBitmap* bitmap = Build(c.Text);
    bitmap->Update();
    bitmap->Bind();
    GLint min = 0, mag = 0;
    gl.GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
    gl.GetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
    EXPECT_EQ(min, c.Min) << c.Text;
    EXPECT_EQ(mag, c.Mag) << c.Text;
  }
  // The rectangle drawn into level 0 reaches the generated levels too: the
  // 1 x 1 level is the average, a fifth of a fifth of the area in grey.
  TJBitmap* mipmapped = Build("Bitmap: {Filter: 2, Producers: [BitmapRect: {Color: [1, 1, 1, 1]}]}");
  mipmapped->Update();
  mipmapped->Bind();
  float last[4] = {};
  gl.GetTexImage(GL_TEXTURE_2D, 6, GL_RGBA, GL_FLOAT, last);
  EXPECT_NEAR(last[0], 13.0f * 13.0f / 4096.0f, 0.02f);
}

// A producer that counts its runs and pushes a blank bitmap.
class TCountingProducer : public TContentProducer {
 public:
  int32_t Setting = 0;
  static inline int Runs = 0;
  void DeclareProperties(TJPropertyList& list) override {
    TContentProducer::DeclareProperties(list);
    AddProperty(list, "Setting", OffsetOf(&Setting), pkInteger);
  }
  void ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) override {
    ++Runs;
    stack->Add(CreateLike(static_cast<TJBitmap*>(content)));
  }
};

TEST_F(BitmapGLTest, UpdateProducesAChangedBitmapOnly) {
  RegisterComponentClass<TCountingProducer>(FirstTestClassId + 10, "CountingProducer");
  TJBitmap* bitmap = Build("Bitmap: {Producers: [CountingProducer: {}]}");
  TCountingProducer::Runs = 0;
  bitmap->Update();
  EXPECT_EQ(TCountingProducer::Runs, 1);
  bitmap->Update();
  bitmap->Bind();
  EXPECT_EQ(TCountingProducer::Runs, 1) << "an unchanged bitmap was produced again";
  auto* producer = bitmap->Producers->Get(0);
  TJPropertyValue v;
  v.Integer = 3;
  SetProperty(producer, GetProperties(producer).Get(1), v);
  bitmap->Update();
  EXPECT_EQ(TCountingProducer::Runs, 2);
  EXPECT_FALSE(bitmap->Changed);
  EXPECT_FALSE(bitmap->Producers->Changed);
}

TEST_F(BitmapGLTest, TakeOverAdoptsTheResultsSizeAndFilter) {
  TJBitmap* content = Build("Bitmap: {Width: 2, Height: 2, Filter: 0}");
  TJBitmap* result = CreateLike(content);
  result->Width = 0;
  result->Height = 3;
  result->Filter = bfNearest;
  result->Bind();
  const GLuint texture = result->TextureName;
  content->TakeOver(result);
  EXPECT_EQ(content->PixelWidth(), 16);
  EXPECT_EQ(content->PixelHeight(), 128);
  EXPECT_EQ(content->Filter, bfNearest);
  EXPECT_EQ(content->TextureName, texture);
  EXPECT_TRUE(content->Valid);
}

// Producers that push nothing leave a valid bitmap without an image: it
// reads as zeros and binds texture 0.
TEST_F(BitmapGLTest, NothingProducedLeavesNoImage) {
  TJBitmap* bitmap = Build("Bitmap: {Producers: [BitmapBlur: {Radius: 2}]}");
  const TPixels p = Read(bitmap);
  EXPECT_TRUE(bitmap->Valid);
  EXPECT_EQ(bitmap->TextureName, 0u);
  EXPECT_EQ(p.Lit(), 0);
}

// What a material layer calls: its reference may name any component.
TEST_F(BitmapGLTest, BindBitmapProducesAndBindsBitmapsOnly) {
  TJBitmap* bitmap = Build("Bitmap: {Producers: [BitmapRect: {}]}");
  BindBitmap(bitmap);
  GLint bound = 0;
  gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_TRUE(bitmap->Valid);
  EXPECT_EQ(static_cast<GLuint>(bound), bitmap->TextureName);
  EXPECT_NE(bound, 0);
  BindBitmap(bitmap->Producers->Get(0));
  gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
}

// Cells under a rectangle, zoomed, turned and blurred: every kind of
// producer, drawn and computed.
const char* const DrawnBitmap = R"(
Bitmap:
  Width: 4
  Height: 4
  Producers:
    - BitmapCells: {PointCount: 12}
    - BitmapRect: {Color: [1, 0.25, 0, 1], Rect: [-0.5, -0.3, 0.6, 0.9]}
    - BitmapZoomRotate: {Zoom: -2, Rotation: 0.1}
    - BitmapBlur: {Radius: 2}
)";

// Everything a material may leave switched on that would change what the
// producers draw, were it left in force.
void MessUpRenderState() {
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_NEVER);
  gl.Enable(GL_BLEND);
  gl.BlendFunc(GL_ZERO, GL_ONE);
  gl.Enable(GL_LIGHTING);
  gl.Enable(GL_CULL_FACE);
  gl.CullFace(GL_FRONT_AND_BACK);
  gl.PolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  gl.Color4f(1.0f, 0.0f, 0.0f, 0.5f);
  gl.MatrixMode(GL_TEXTURE);
  gl.LoadIdentity();
  gl.Scalef(3.0f, 3.0f, 1.0f);
  gl.MatrixMode(GL_PROJECTION);
  gl.LoadIdentity();
  gl.Scalef(0.1f, 0.1f, 0.1f);
  gl.MatrixMode(GL_MODELVIEW);
  gl.Enable(GL_TEXTURE_GEN_S);
  gl.Enable(GL_TEXTURE_2D);
  if (gl.MultiTextureSupported) {
    gl.ActiveTexture(GL_TEXTURE1);
    gl.Enable(GL_TEXTURE_2D);
    GLuint other = 0;
    gl.GenTextures(1, &other);
    gl.BindTexture(GL_TEXTURE_2D, other);
    const uint8_t black[16 * 16 * 4] = {};
    gl.TexImage2D(GL_TEXTURE_2D, 0, 4, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
    gl.ActiveTexture(GL_TEXTURE0);
  }
}

TEST_F(BitmapGLTest, SamePixelsWhateverTheWindowAndTheRenderState) {
  const std::vector<float> reference = Produce(DrawnBitmap).Rgba;
  ASSERT_GT((TPixels{256, 256, reference}.Lit()), 0);

  MessUpRenderState();
  EXPECT_EQ(Produce(DrawnBitmap).Rgba, reference) << "a material's state reached production";
  // ... and production gave that state back.
  GLint depthFunc = 0, polygonMode[2] = {}, framebuffer = -1;
  gl.GetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  gl.GetIntegerv(GL_POLYGON_MODE, polygonMode);
  gl.GetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
  GLfloat projection[16] = {};
  gl.GetFloatv(GL_PROJECTION_MATRIX, projection);
  EXPECT_EQ(depthFunc, GL_NEVER);
  EXPECT_TRUE(gl.IsEnabled(GL_BLEND));
  EXPECT_EQ(polygonMode[0], GL_LINE);
  EXPECT_EQ(framebuffer, 0);
  EXPECT_FLOAT_EQ(projection[0], 0.1f);

  // A window smaller than the bitmap, and a larger one.
  for (const int32_t size : {32, 640}) {
    ShutdownPlatform();
    PlatformInit();
    OpenWindow(size, size * 3 / 4);
    EXPECT_EQ(Produce(DrawnBitmap).Rgba, reference) << "window " << size;
  }
}

// A bitmap first shown while a render target is selected is produced off to
// the side: the target stays selected and keeps what was drawn into it.
TEST_F(BitmapGLTest, ProductionInsideARenderTargetLeavesItAlone) {
  const std::vector<float> reference = Produce(DrawnBitmap).Rgba;
  GLuint target = 0, colour = 0;
  gl.GenRenderbuffersEXT(1, &colour);
  gl.BindRenderbufferEXT(GL_RENDERBUFFER_EXT, colour);
  gl.RenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, 32, 32);
  gl.GenFramebuffersEXT(1, &target);
  gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, target);
  gl.FramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, colour);
  gl.ClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT);

  EXPECT_EQ(Produce(DrawnBitmap).Rgba, reference);
  GLint bound = 0;
  gl.GetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), target);
  uint8_t pixel[4] = {};
  gl.ReadPixels(31, 31, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 0);
  EXPECT_EQ(pixel[1], 255);
  gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  gl.DeleteFramebuffersEXT(1, &target);
  gl.DeleteRenderbuffersEXT(1, &colour);
}

std::vector<float> RgbOf(const TPixels& p) {
  std::vector<float> rgb;
  for (size_t i = 0; i < p.Rgba.size(); i += 4) rgb.insert(rgb.end(), &p.Rgba[i], &p.Rgba[i + 3]);
  return rgb;
}

// Without frame buffer objects production draws in the window's corner:
// the same colours while the bitmap fits in the window (alpha is what the
// window's pixel format keeps).
TEST_F(BitmapGLTest, WindowPathGivesTheSameColours) {
  const char* text = "Bitmap: {Producers: [BitmapRect: {}, BitmapZoomRotate: {Zoom: -4.5}]}";
  const std::vector<float> reference = RgbOf(Produce(text));
  gl.FrameBuffersSupported = false;
  EXPECT_EQ(RgbOf(Produce(text)), reference);
  gl.FrameBuffersSupported = true;
}

}  // namespace
}  // namespace vanu::test
