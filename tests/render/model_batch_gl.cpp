// Models drawn in batches by Mesa against the same models drawn one by one
// with RenderModel: the two frames must be equal to the byte, whatever the
// models' positions, turns and scales and the camera's turn.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <span>
#include <vector>

#include "models/mesh_producers.h"
#include "models/models.h"
#include "models/models_init.h"
#include "platform/frame_capture.h"
#include "render/draw_models.h"
#include "render/model_batch.h"
#include "render/render_model.h"
#include "tests/render/render_fixture_gl.h"

namespace vanu::test {
namespace {

struct TBatchCase {
  const char* Name;
  bool Boxes;     // a box mesh, else the unit quad
  enum { Unturned, AboutZ, AboutAll } Turns;
  uint8_t Blend;
  uint8_t Shading;
  bool Lit = false;
  bool Batched = true;  // false: the models must be drawn one by one
  float CameraTurn = 0;  // degrees, about a slanted axis, in the projection as a pass turns its camera
};

class ModelBatchPictureTest : public RenderWindowTest, public testing::WithParamInterface<TBatchCase> {
 protected:
  void SetUp() override {
    RenderWindowTest::SetUp();
    InitModels();
  }

  TMaterial* MaterialFor(const TBatchCase& c) {
    TMaterial* material = NewMaterial();
    material->Light = c.Lit ? 255 : 0;
    material->Blend = c.Blend;
    material->DepthTest = c.Blend ? 0 : 255;
    material->Shading = c.Shading;
    material->LineWidth = 1;
    material->Color = {0.9f, 0.5f, 0.2f, c.Blend ? 0.4f : 1.0f};
    return material;
  }

  // 60 live models scattered over the view, each turned and scaled its own
  // way, all drawing one mesh (or the quad) under one material.
  void AddModels(TModels& models, const TBatchCase& c) {
    TMaterial* material = MaterialFor(c);
    TMesh* box = nullptr;
    if (c.Boxes) {
      box = New<TMesh>(TClassId::Mesh);
      New<TMeshBox>(TClassId::MeshBox, box->Producers);
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-1.8f, 1.8f), turn(0, 1), size(0.15f, 0.7f);
    for (int i = 0; i < 60; ++i) {
      auto* model = New<TModel>(TClassId::Model);
      model->SpawnedByReference = 1;  // owned by the test, not by the live models
      New<TUseMaterial>(TClassId::UseMaterial, model->OnRender)->Material = material;
      if (box)
        New<TRenderMesh>(TClassId::RenderMesh, model->OnRender)->Mesh = box;
      else
        New<TRenderSprite>(TClassId::RenderSprite, model->OnRender);
      const bool all = c.Turns == TBatchCase::AboutAll;
      model->Position = {place(random), place(random), all ? place(random) / 4 : 0};
      model->Rotation = {all ? turn(random) : 0, all ? turn(random) : 0, c.Turns ? turn(random) : 0};
      model->Scale = {size(random), size(random), all ? size(random) : 1};
      AddModel(models, model);
    }
  }

  std::vector<uint8_t> Frame(const std::function<void()>& draw) {
    BeginFrame();
    gl.MatrixMode(GL_PROJECTION);
    gl.Rotatef(GetParam().CameraTurn, 1, 0.3f, 0.2f);
    gl.MatrixMode(GL_MODELVIEW);
    draw();
    RestoreDefaultMaterial();
    std::vector<uint8_t> rgba;
    ReadFramePixels(rgba);
    return rgba;
  }
};

TEST_P(ModelBatchPictureTest, BatchesDrawTheSamePixelsAsModelsOneByOne) {
  const TBatchCase& c = GetParam();
  TModels models;
  TModelList depthSorted;
  AddModels(models, c);
  Frame([&] { DrawModels(models, depthSorted); });  // produces the mesh
  ModelBatch.Vertices.clear();
  const std::vector<uint8_t> batched = Frame([&] { DrawModels(models, depthSorted); });
  EXPECT_EQ(ModelBatch.Vertices.size() >= size_t(60 * 4), c.Batched) << "batched";
  const std::vector<uint8_t> oneByOne = Frame([&] {
    for (TModel* model : std::span(models.CategoryLists[0]->Items, 60)) RenderModel(model);
  });
  const std::vector<uint8_t> empty = Frame([] {});
  ASSERT_NE(oneByOne, empty) << "nothing was drawn";
  int32_t differing = 0;
  for (size_t i = 0; i < batched.size(); i += 4)
    differing += batched[i] != oneByOne[i] || batched[i + 1] != oneByOne[i + 1] || batched[i + 2] != oneByOne[i + 2];
  EXPECT_EQ(differing, 0) << "pixels differ between the batched and the one-by-one frame";
}

constexpr auto Unturned = TBatchCase::Unturned, AboutZ = TBatchCase::AboutZ, AboutAll = TBatchCase::AboutAll;
const TBatchCase Cases[] = {
    {"quads", false, AboutZ, NoBlend, SmoothShading},
    {"unturned_quads", false, Unturned, NoBlend, SmoothShading},
    {"blended_quads", false, AboutZ, AlphaBlend, SmoothShading},
    {"wire_quads", false, AboutZ, NoBlend, Wireframe},
    {"turned_quads", false, AboutAll, NoBlend, SmoothShading},
    {"boxes", true, AboutAll, NoBlend, SmoothShading},
    {"unturned_boxes", true, Unturned, NoBlend, SmoothShading},
    {"blended_boxes", true, AboutAll, AlphaBlend, FlatShading},
    {"wire_boxes", true, AboutAll, NoBlend, Wireframe},
    {"lit_quads", false, AboutZ, NoBlend, SmoothShading, true},
    {"lit_unturned_quads", false, Unturned, AlphaBlend, SmoothShading, true},
    {"lit_blended_quads", false, AboutZ, AlphaBlend, FlatShading, true},
    {"lit_turned_quads", false, AboutAll, NoBlend, SmoothShading, true, false},
    {"quads_under_a_turned_camera", false, AboutZ, NoBlend, SmoothShading, false, true, 20},
    {"boxes_under_a_turned_camera", true, AboutAll, NoBlend, SmoothShading, false, true, -13},
    {"lit_quads_under_a_turned_camera", false, AboutZ, AlphaBlend, SmoothShading, true, true, 37},
};

INSTANTIATE_TEST_SUITE_P(Scenes, ModelBatchPictureTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TBatchCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace vanu::test
