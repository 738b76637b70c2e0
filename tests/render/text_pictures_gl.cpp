// Text drawn by Mesa with the system font and with a bitmap font, each
// compared with a reference picture under tests/render/pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_init.h"
#include "app/application.h"
#include "bitmaps/bitmap.h"
#include "platform/frame_capture.h"
#include "platform/window.h"
#include "render/font.h"
#include "render/render_text.h"
#include "support/picture_compare.h"
#include "tests/render/render_fixture_gl.h"

namespace vanu::test {
namespace {

class TextPictureTest : public RenderWindowTest {
 protected:
  void SetUp() override {
    RenderWindowTest::SetUp();
    InitApplication();
    App = New<TJApplication>(TClassId::Application);
    App->ActualViewportRatio = 1;
    TheApplication = App;
  }
  // The glyph textures belong to this test's rendering context.
  void TearDown() override {
    ResetTextState();
    TheApplication = nullptr;
    RenderWindowTest::TearDown();
  }

  // Draws the texts under `material` in a 128 x 128 frame and compares it
  // with pictures/<name>.png.
  void ExpectText(const std::string& name, TMaterial* material, const std::vector<TRenderText*>& texts) {
    BeginFrame();
    ApplyMaterial(RenderState.CurrentMaterial, material);
    for (TRenderText* text : texts) text->Execute();
    RestoreDefaultMaterial();
    std::vector<uint8_t> rgba;
    ReadFramePixels(rgba);
    const std::string reference = std::string(VANU_SOURCE_DIR) + "/tests/render/pictures/" + name + ".png";
    EXPECT_EQ(ComparePicture(reference, name, ScreenWidth(), ScreenHeight(), rgba, 3), "");
  }
  TMaterial* UnlitMaterial(const TColorF& color, uint8_t blend) {
    TMaterial* material = NewMaterial();
    material->Light = 0;
    material->DepthTest = 0;
    material->Blend = blend;
    material->Color = color;
    return material;
  }
  TRenderText* NewText(const char* string, float x, float y, float scale, uint8_t align) {
    auto* text = New<TRenderText>(TClassId::RenderText);
    text->Text = string;
    text->X = x;
    text->Y = y;
    text->TextScale = scale;
    text->Align = align;
    return text;
  }

  TJApplication* App = nullptr;
};

// Yellow system-font text blended over the background: two centred lines
// of 16-pixel glyphs, the characters slightly overlapping, and a smaller
// left-aligned line below them in 16-pixel glyphs too.
TEST_F(TextPictureTest, SystemFont) {
  TMaterial* material = UnlitMaterial({1, 0.9f, 0.3f, 1}, AlphaBlend);
  ExpectText("text_system_font", material,
             {NewText("Text 42\r\nglyph", 0, 0.35f, 2.4f, CenterAlign), NewText("Left {x}", -0.9f, -0.6f, 1.6f, 1)});
}

// A 64 x 64 font bitmap of 4 x 4 cells (14 pixels, 2-pixel magenta gaps)
// from '0': cell k is a colour of its own with a white bar k + 1 pixels
// high at its bottom-left. The text shows cells 0 to 3 in the first line
// and 4 to 7 in the second, whole and without any magenta.
TEST_F(TextPictureTest, BitmapFont) {
  std::vector<uint8_t> pixels(64 * 64 * 4, 0);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = &pixels[(y * 64 + x) * 4];
      const int fromTop = 63 - y;
      const int cx = x % 16, cy = fromTop % 16;
      const int k = fromTop / 16 * 4 + x / 16;
      const bool gap = cx >= 14 || cy >= 14;
      const bool bar = cx < 3 && 13 - cy <= k;
      p[0] = gap ? 255 : bar ? 255 : static_cast<uint8_t>(60 + 12 * k);
      p[1] = gap ? 0 : bar ? 255 : static_cast<uint8_t>(200 - 12 * k);
      p[2] = gap ? 255 : bar ? 255 : static_cast<uint8_t>(40 * (k % 4));
      p[3] = 255;
    }
  }
  auto* bitmap = New<TJBitmap>(TClassId::Bitmap);
  bitmap->Filter = bfNearest;
  bitmap->SetPendingPixels(pixels.data(), GL_RGBA, GL_UNSIGNED_BYTE);
  auto* font = New<TFont>(TClassId::Font);
  font->Bitmap = bitmap;
  font->FirstCode = '0';
  font->CellWidth = font->CellHeight = 14;
  font->CellGap = 2;
  TMaterial* material = UnlitMaterial({1, 1, 1, 1}, NoBlend);
  material->Font = font;
  ExpectText("text_bitmap_font", material, {NewText("0123\r\n4567", 0, 0.3f, 4, CenterAlign)});
}

}  // namespace
}  // namespace vanu::test
