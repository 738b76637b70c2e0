// Materials, meshes and render commands drawn by Mesa, each compared with a
// reference picture under tests/render/pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "bitmaps/bitmap.h"
#include "bitmaps/bitmap_generators.h"
#include "models/mesh_producers.h"
#include "platform/gl.h"
#include "render/drawing.h"
#include "tests/render/render_fixture_gl.h"

namespace vanu::test {
namespace {

class RenderPictureTest : public RenderWindowTest {
 protected:
  TMesh* MeshOf(TMeshProducer* producer) { return static_cast<TMesh*>(producer->OwnerList->OwnerComponent); }
  template <class T>
  T* NewProducer(TClassId id) {
    auto* mesh = New<TMesh>(TClassId::Mesh);
    return New<T>(id, mesh->Producers);
  }
};

TEST_F(RenderPictureTest, LitCube) {
  TMaterial* material = NewMaterial();
  material->Color = {0.9f, 0.45f, 0.2f, 1};
  TMesh* cube = MeshOf(NewProducer<TMeshBox>(TClassId::MeshBox));
  ExpectPicture("lit_cube", [&] {
    ApplyMaterial(RenderState.CurrentMaterial, material);
    ApplyTransform({0, 0, 0}, {0.08f, 0.12f, 0}, {1, 1, 1});
    DrawMesh(cube);
  });
}

TEST_F(RenderPictureTest, SmoothSphere) {
  TMaterial* material = NewMaterial();
  material->Color = {0.3f, 0.8f, 0.4f, 1};
  auto* sphere = NewProducer<TMeshSphere>(TClassId::MeshSphere);
  sphere->AxisPoints = 16;
  sphere->Slices = 24;
  sphere->Scale = {1.6f, 1.6f, 1.6f};
  ExpectPicture("sphere", [&] {
    ApplyMaterial(RenderState.CurrentMaterial, material);
    ApplyTransform({0, 0, 0}, {0.2f, 0, 0}, {1, 1, 1});
    DrawMesh(MeshOf(sphere));
  });
}

// Edges only, unlit, over a filled cube drawn first: every edge of the
// front faces is drawn whole, with no depth fighting against the faces
// under it, because the wireframe passes every depth test. Back faces are
// culled (the material is not two-sided), so their edges do not show.
TEST_F(RenderPictureTest, WireframeOverGeometry) {
  TMaterial* wire = NewMaterial();
  wire->Shading = Wireframe;
  wire->Light = 0;
  wire->DepthTest = 0;
  wire->LineWidth = 2;
  wire->Color = {1, 1, 0.2f, 1};
  auto* box = NewProducer<TMeshBox>(TClassId::MeshBox);
  box->SegmentsX = 1;
  box->Scale = {1.3f, 1.3f, 1.3f};
  TMaterial* solid = NewMaterial();
  solid->Color = {0.2f, 0.3f, 0.8f, 1};
  ExpectPicture("wireframe", [&] {
    ApplyTransform({0, 0, 0}, {0.1f, 0.1f, 0}, {1, 1, 1});
    ApplyMaterial(RenderState.CurrentMaterial, solid);
    DrawMesh(MeshOf(box));
    ApplyMaterial(RenderState.CurrentMaterial, wire);
    DrawMesh(MeshOf(box));
  });
}

// A lit cube whose faces carry a produced bitmap through the material's one
// layer, with the cube's own texture coordinates: each face shows the
// bitmap's orange square whole on its dark background.
TEST_F(RenderPictureTest, TexturedCube) {
  auto* bitmap = New<TJBitmap>(TClassId::Bitmap);
  auto* rect = New<TBitmapRect>(TClassId::BitmapRect, bitmap->Producers);
  rect->Color = {1, 0.6f, 0.1f, 1};
  rect->Rect = {-0.6f, -0.6f, 0.6f, 0.6f};
  TMaterial* material = NewMaterial();
  material->Color = {1, 1, 1, 1};
  auto* layer = New<TMaterialTexture>(TClassId::MaterialTexture, material->Textures);
  layer->Bitmap = bitmap;
  layer->TexCoords = 1;  // the model's own coordinates
  TMesh* cube = MeshOf(NewProducer<TMeshBox>(TClassId::MeshBox));
  ExpectPicture("textured_cube", [&] {
    ApplyMaterial(RenderState.CurrentMaterial, material);
    ApplyTransform({0, 0, 0}, {0.08f, 0.12f, 0}, {1, 1, 1});
    DrawMesh(cube);
  });
}

// Two unlit sprites, the second half transparent over the first.
TEST_F(RenderPictureTest, BlendedSprites) {
  TMaterial* opaque = NewMaterial();
  opaque->Light = 0;
  opaque->Color = {0.9f, 0.2f, 0.2f, 1};
  TMaterial* glass = NewMaterial();
  glass->Light = 0;
  glass->Blend = AlphaBlend;
  glass->Color = {0.2f, 0.4f, 1, 0.5f};
  auto* group = New<TRenderTransformGroup>(TClassId::RenderTransformGroup);
  group->Scale = {2, 2, 2};
  group->Translate = {-0.5f, -0.5f, 0};
  New<TUseMaterial>(TClassId::UseMaterial, group->Children)->Material = opaque;
  New<TRenderSprite>(TClassId::RenderSprite, group->Children);
  auto* shift = New<TRenderTransform>(TClassId::RenderTransform, group->Children);
  shift->Translate = {0.5f, 0.5f, 0.01f};
  shift->Rotate = {0, 0, 0.125f};
  New<TUseMaterial>(TClassId::UseMaterial, group->Children)->Material = glass;
  New<TRenderSprite>(TClassId::RenderSprite, group->Children);
  ExpectPicture("sprites", [&] { group->Execute(); });
}

}  // namespace
}  // namespace vanu::test
