// A window with an OpenGL context, every class registered, and bitmaps
// described as project text: the root of the text is the bitmap under test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bitmaps/bitmap.h"
#include "platform/gl_window_fixture.h"
#include "platform/window.h"
#include "runtime/init_subsystems.h"
#include "tools/project_builder.h"

namespace vanu::test {

// One channel step of the 8-bit textures bitmaps are stored in.
inline constexpr float ByteStep = 1.0f / 255.0f;

struct TPixels {
  int32_t Width = 0, Height = 0;
  std::vector<float> Rgba;
  const float* At(int32_t x, int32_t y) const { return &Rgba[(static_cast<size_t>(y) * Width + x) * 4]; }
  // Pixels whose red, green, blue or alpha is not 0.
  int32_t Lit() const {
    int32_t n = 0;
    for (size_t i = 0; i < Rgba.size(); i += 4) n += (Rgba[i] + Rgba[i + 1] + Rgba[i + 2] + Rgba[i + 3]) > 0;
    return n;
  }
};

class BitmapGLTest : public GLWindowTest {
 protected:
  void SetUp() override {
    GLWindowTest::SetUp();
    InitSubsystems();
    OpenWindow(64, 64);
  }
  void TearDown() override {
    for (TJComponent* c : Built) DestroyComponent(c);
    Built.clear();
    GLWindowTest::TearDown();
  }

  void OpenWindow(int32_t width, int32_t height) {
    CreateGameWindow(width, height, false, "vanu bitmaps");
    LoadGLExtensions();
  }

  // The bitmap the text describes; destroyed by TearDown.
  TJBitmap* Build(const std::string& text) {
    TBuiltProject project;
    std::string error;
    if (!BuildProjectTree(text, "test.yaml", project, error)) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    Built.push_back(project.Root);
    auto* bitmap = dynamic_cast<TJBitmap*>(project.Root);
    EXPECT_NE(bitmap, nullptr) << "the text's root is not a Bitmap";
    return bitmap;
  }

  // Produces the bitmap (when due) and reads it back.
  static TPixels Read(TJBitmap* bitmap) {
    bitmap->Update();
    TPixels p;
    p.Width = bitmap->PixelWidth();
    p.Height = bitmap->PixelHeight();
    p.Rgba = bitmap->ReadPixelsRGBA();
    return p;
  }

  TPixels Produce(const std::string& text) {
    TJBitmap* bitmap = Build(text);
    return bitmap ? Read(bitmap) : TPixels{};
  }

  std::vector<TJComponent*> Built;
};

inline void ExpectPixel(const TPixels& p, int32_t x, int32_t y, float r, float g, float b, float a,
                        float tolerance = ByteStep) {
  const float* px = p.At(x, y);
  EXPECT_NEAR(px[0], r, tolerance) << "red at " << x << "," << y;
  EXPECT_NEAR(px[1], g, tolerance) << "green at " << x << "," << y;
  EXPECT_NEAR(px[2], b, tolerance) << "blue at " << x << "," << y;
  EXPECT_NEAR(px[3], a, tolerance) << "alpha at " << x << "," << y;
}

}  // namespace vanu::test
