// A particle system drawn by Mesa, compared with a reference picture under
// tests/render/pictures.
#include <gtest/gtest.h>

#include "app/app_init.h"
#include "app/application.h"
#include "bitmaps/bitmap.h"
#include "bitmaps/bitmap_generators.h"
#include "math/random.h"
#include "render/drawing.h"
#include "render/particles.h"
#include "tests/expr/code_builder.h"
#include "tests/render/render_fixture_gl.h"

namespace vanu::test {
namespace {

// A fountain after two seconds of updates of 1/30 s from a fixed seed:
// particles thrown up from a small disc low in the frame fall back under
// gravity and fade, coloured from red to yellow by OnEmit and added to the
// background by their alpha. Each quad shows the whole texture, a white
// square in its lower left (60% of each side) on black, which adds nothing:
// so every particle is a square with its lower-left corner at the quad's.
TEST_F(RenderWindowTest, ParticleFountain) {
  InitApplication();
  InitExpressions();
  auto* app = New<TJApplication>(TClassId::Application);
  TheApplication = app;
  app->DeltaTime = 1.0f / 30;
  RandomSeed = 7;
  auto* fountain = New<TRenderParticles>(TClassId::RenderParticles);
  fountain->EmissionRate = 20;
  fountain->AngleSpread = 0.35f;
  fountain->Speed = 2.8f;
  fountain->SpeedSpread = 0.3f;
  fountain->EmitRadius = 0.1f;
  fountain->Lifetime = 2;
  fountain->AlphaRate = -0.5f;
  fountain->Gravity = {0, -2.2f, 0};
  fountain->ParticleWidth = fountain->ParticleHeight = 0.3f;
  // EmitColor.g = random01(); EmitColor.b = 0.2;
  TCodeBuilder(fountain->OnEmit)
      .Ptr(RefTo(fountain, "EmitColor", 1)).Call(4).Assign4()
      .Ptr(RefTo(fountain, "EmitColor", 2)).Float(0.2f).Assign4()
      .Return();
  for (int frame = 0; frame < 60; ++frame) fountain->Update();

  auto* bitmap = New<TJBitmap>(TClassId::Bitmap);
  auto* square = New<TBitmapRect>(TClassId::BitmapRect, bitmap->Producers);
  square->Color = {1, 1, 1, 1};
  square->Rect = {-1, -1, 0.2f, 0.2f};
  TMaterial* spark = NewMaterial();
  spark->Light = 0;
  spark->Blend = AlphaAdd;
  spark->DepthTest = 0;
  auto* layer = New<TMaterialTexture>(TClassId::MaterialTexture, spark->Textures);
  layer->Bitmap = bitmap;
  layer->TexCoords = 1;  // the quads' own coordinates
  ExpectPicture("particles", [&] {
    ApplyMaterial(RenderState.CurrentMaterial, spark);
    ApplyTransform({0, -1.5f, 0}, {0, 0, 0}, {1, 1, 1});
    fountain->Execute();
  });
  TheApplication = nullptr;
}

}  // namespace
}  // namespace vanu::test
