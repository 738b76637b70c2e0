/*
 * Tests how live models are drawn: each model's transform around its render lists, rows of models
 * that share a mesh and material, depth sorting, and where models fall in the frame. Each test
 * builds templates through the ModelsTest fixture, spawns live clones and runs DrawModels,
 * RenderModel or RenderStep under a TGLRecorder. It then compares the recorded GL calls, or the
 * tags that recording commands leave in their logs. Where DrawModels runs twice, the first pass
 * produces the mesh and applies the material, and only the second pass is compared. Tests that
 * apply a material clear RenderState.CurrentMaterial at the end, because it would otherwise still
 * point into the application's content.
 */
#include "render/draw_models.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "app/app_state.h"
#include "core/class_ids.h"
#include "models/mesh_producers.h"
#include "models/meshes_init.h"
#include "render/material.h"
#include "render/model_batch.h"
#include "render/render_commands.h"
#include "render/render_state.h"
#include "render/render_model.h"
#include "support/gl_recorder.h"
#include "tests/models/models_fixture.h"
#include "models/live_models.h"
#include "runtime/game.h"

namespace vanu::test {
namespace {

using testing::ElementsAre;

class DrawModelsTest : public ModelsTest {
 protected:
  // A live model that records `tag` whenever it is drawn.
  TModel* Drawn(int32_t tag, uint8_t category, uint8_t drawOrder, float z) {
    // The template carries the record and the draw order, so every clone of it has them. Only the
    // returned clone gets the depth z, and callers can change it further.
    TModel* model = AddTemplate(category);
    AddRecord(model->OnRender, tag);
    model->DrawOrder = drawOrder;
    TModel* live = Spawn(model);
    live->Position.z = z;
    return live;
  }
};

TEST_F(DrawModelsTest, RenderModelWrapsItsListsInTheModelTransform) {
  struct Case {
    TVector3F Rotation, Scale;
    std::vector<TGLCall> Expected;
  };
  // Rotation is in turns, so 0.25 gives glRotatef 90, 0.5 gives 180 and -0.125 gives -45. The
  // first case shows that zero turns and a scale of 1 emit no call, leaving only the translation
  // between push and pop. The second case shows that x is turned before z.
  const Case cases[] = {
      {{0, 0, 0}, {1, 1, 1},
       {GLCall("glPushMatrix"), GLCall("glTranslatef", {1, 2, 3}), GLCall("glPopMatrix")}},
      {{0.25f, 0, 0.5f}, {2, 1, 1},
       {GLCall("glPushMatrix"), GLCall("glTranslatef", {1, 2, 3}), GLCall("glRotatef", {90, 1, 0, 0}),
        GLCall("glRotatef", {180, 0, 0, 1}), GLCall("glScalef", {2, 1, 1}), GLCall("glPopMatrix")}},
      {{0, -0.125f, 0}, {1, 1, 0.5f},
       {GLCall("glPushMatrix"), GLCall("glTranslatef", {1, 2, 3}), GLCall("glRotatef", {-45, 0, 1, 0}),
        GLCall("glScalef", {1, 1, 0.5}), GLCall("glPopMatrix")}},
  };
  TModel* model = AddTemplate();
  auto* state = MakeAs<TModelState>(35, model->States);
  // The model's own OnRender runs before its current state's, so the log must read tag 1 and then
  // tag 2 inside the same push and pop.
  MakeAs<TLoggingCommand>(LoggingCommandId, model->OnRender)->Tag = 1;
  MakeAs<TLoggingCommand>(LoggingCommandId, state->OnRender)->Tag = 2;
  model->CurrentState = state;
  model->Position = {1, 2, 3};
  for (const Case& c : cases) {
    model->Rotation = c.Rotation;
    model->Scale = c.Scale;
    // Cleared for each case so that ElementsAre sees only this render; the recorder is also made
    // anew each time.
    TLoggingCommand::Log.clear();
    TGLRecorder recorder;
    RenderModel(model);
    EXPECT_EQ(recorder.Calls, c.Expected);
    EXPECT_THAT(TLoggingCommand::Log, ElementsAre("execute 1", "execute 2"));
  }
}

// Rows of models drawing one mesh under one material make the calls of
// their lists in the same order, less the client arrays that stay pointed
// for the row; models that draw nothing make none.
TEST_F(DrawModelsTest, RowsOfOneMeshAndMaterialShareTheClientArraysOnly) {
  InitMeshes();
  RegisterComponentClass<TMaterial>(TClassId::Material);
  RegisterComponentClass<TUseMaterial>(TClassId::UseMaterial);
  RegisterComponentClass<TRenderMesh>(TClassId::RenderMesh);
  // A box mesh whose vertices come from its MeshBox producer on the first draw.
  auto* box = MakeAs<TMesh>(static_cast<int>(TClassId::Mesh), App->Content);
  MakeAs<TJComponent>(static_cast<int>(TClassId::MeshBox), box->Producers);
  TMaterial* materials[2];
  for (TMaterial*& material : materials) material = MakeAs<TMaterial>(static_cast<int>(TClassId::Material), App->Content);
  materials[1]->Blend = AlphaBlend;  // lit, as the first: drawn model by model
  // The turn x/8 differs for every model, so a row shares only the mesh and material and never one
  // transform.
  auto withMesh = [&](TMaterial* material, float x) {
    TModel* model = AddTemplate();
    MakeAs<TUseMaterial>(static_cast<int>(TClassId::UseMaterial), model->OnRender)->Material = material;
    MakeAs<TRenderMesh>(static_cast<int>(TClassId::RenderMesh), model->OnRender)->Mesh = box;
    TModel* live = Spawn(model);
    live->Position = {x, 1, 0};
    live->Rotation.z = x / 8;
    return live;
  };
  // Rows follow the list order. Models 1, 2 and 4 share materials[0], because the model between
  // them draws nothing. Model 7's state adds a record to its OnRender, which keeps it out of the
  // rows of 5 and 6 and of 8.
  withMesh(materials[0], 1);
  withMesh(materials[0], 2)->Scale = {2, 2, 2};
  Spawn(AddTemplate())->Position.x = 3;  // draws nothing
  withMesh(materials[0], 4);
  withMesh(materials[1], 5);
  withMesh(materials[1], 6);
  TModel* stated = withMesh(materials[1], 7);
  stated->CurrentState = MakeAs<TModelState>(35, stated->States);
  AddRecord(stated->CurrentState->OnRender, 1);
  withMesh(materials[1], 8);
  // Drawing the models also reads the projection for depth sorting.
  auto withoutArrays = [](std::vector<TGLCall> calls) {
    std::erase_if(calls, [](const TGLCall& call) {
      return call.Name.find("ClientState") != std::string::npos || call.Name.find("Pointer") != std::string::npos ||
             call.Name == "glGetFloatv";
    });
    return calls;
  };
  TGLRecorder recorder;
  DrawModels(*ModelContext.Models, *ModelContext.RenderList);  // produces the mesh
  recorder.Calls.clear();
  // The reference is every drawing model rendered alone, in list order. Models whose OnRender is
  // empty are skipped, as drawing skips them.
  for (TModel* model : LiveModels(0))
    if (model->OnRender->Count > 0) RenderModel(model);
  const std::vector<TGLCall> eachByItself = recorder.Calls;
  recorder.Calls.clear();
  DrawModels(*ModelContext.Models, *ModelContext.RenderList);
  EXPECT_EQ(withoutArrays(recorder.Calls), withoutArrays(eachByItself));
  // Four enables, one per row, against seven pushes, one per drawing model: rows keep the arrays
  // set for all their models but still wrap each model in its own matrix.
  EXPECT_EQ(std::count(recorder.Calls.begin(), recorder.Calls.end(), GLCall("glEnableClientState", {GL_VERTEX_ARRAY})), 4)
      << "rows: 1, 2 and 4; 5 and 6; 7 by itself; 8";
  EXPECT_EQ(std::count(recorder.Calls.begin(), recorder.Calls.end(), GLCall("glPushMatrix")), 7);
  RenderState.CurrentMaterial = nullptr;  // the materials go with the application
}

// Under an unlit material, rows of models drawing one mesh or the unit
// quad are one draw call of vertices transformed on the processor; a row of
// one model is drawn as it always was.
TEST_F(DrawModelsTest, RowsUnderAnUnlitMaterialAreOneDrawCall) {
  InitMeshes();
  RegisterComponentClass<TMaterial>(TClassId::Material);
  RegisterComponentClass<TUseMaterial>(TClassId::UseMaterial);
  RegisterComponentClass<TRenderMesh>(TClassId::RenderMesh);
  RegisterComponentClass<TRenderSprite>(TClassId::RenderSprite);
  auto* box = MakeAs<TMesh>(static_cast<int>(TClassId::Mesh), App->Content);
  MakeAs<TJComponent>(static_cast<int>(TClassId::MeshBox), box->Producers);
  auto* unlit = MakeAs<TMaterial>(static_cast<int>(TClassId::Material), App->Content);
  // Light 0 makes the material unlit, which lets whole rows be transformed on the processor and
  // sent in one draw.
  unlit->Light = 0;
  auto drawing = [&](TMesh* mesh, float x) {
    TModel* model = AddTemplate();
    MakeAs<TUseMaterial>(static_cast<int>(TClassId::UseMaterial), model->OnRender)->Material = unlit;
    if (mesh)
      MakeAs<TRenderMesh>(static_cast<int>(TClassId::RenderMesh), model->OnRender)->Mesh = mesh;
    else
      MakeAs<TRenderSprite>(static_cast<int>(TClassId::RenderSprite), model->OnRender);
    Spawn(model)->Position.x = x;
  };
  // Quads 1, 2 and 3 form one row, since the empty model between them does not break it. Boxes 4
  // and 5 form a second row. Quad 6 is a row of one.
  drawing(nullptr, 1);
  drawing(nullptr, 2);
  Spawn(AddTemplate());  // draws nothing
  drawing(nullptr, 3);
  drawing(box, 4);
  drawing(box, 5);
  drawing(nullptr, 6);
  TGLRecorder recorder;
  DrawModels(*ModelContext.Models, *ModelContext.RenderList);  // produces the mesh, applies the material
  recorder.Calls.clear();
  DrawModels(*ModelContext.Models, *ModelContext.RenderList);
  const std::vector<std::string> batchOfQuads = {"glColor3fv",   "glNormal3f",           "glEnableClientState",
                                                 "glVertexPointer", "glDrawArrays",       "glDisableClientState",
                                                 "glTexCoord2f"};
  const std::vector<std::string> batchOfMeshes = {"glColor3fv", "glEnableClientState", "glVertexPointer",
                                                  "glDrawElements", "glDisableClientState"};
  const std::vector<std::string> quadByItself = {"glPushMatrix", "glTranslatef", "glColor3fv", "glBegin",
                                                 "glNormal3f", "glTexCoord2f", "glVertex2f", "glTexCoord2f",
                                                 "glVertex2f", "glTexCoord2f", "glVertex2f", "glTexCoord2f",
                                                 "glVertex2f", "glEnd", "glPopMatrix"};
  std::vector<std::string> expected = {"glGetFloatv"};
  for (const auto* part : {&batchOfQuads, &batchOfMeshes, &quadByItself})
    expected.insert(expected.end(), part->begin(), part->end());
  EXPECT_EQ(recorder.Names(), expected);
  // Three quads of four vertices make 12 vertices, drawn from index 0.
  EXPECT_EQ(recorder.CallsTo("glDrawArrays"), std::vector<TGLCall>{GLCall("glDrawArrays", {GL_QUADS, 0, 12})});
  const TGLCall elements = recorder.CallsTo("glDrawElements").at(0);
  // The second argument is the index count: two boxes' indices in one call.
  EXPECT_EQ(elements.Args[1], 2 * box->IndexCount);
  // The second box's vertices follow the first's, one unit to the right (the
  // last quad, gathered and then drawn by itself, overwrote the first four).
  const TVector3F* last = ModelBatch.Vertices.data() + box->VertexCount - 1;
  // The second box's indices are offset by the first box's vertex count, so they point at its own
  // copied vertices.
  EXPECT_EQ(ModelBatch.Indices[box->IndexCount], box->Indices[0] + uint32_t(box->VertexCount));
  // The second box stands at x 5 against the first's 4, with no turn, so its last vertex lies
  // exactly one unit further along x.
  EXPECT_EQ(last[box->VertexCount].x, last->x + 1);
  RenderState.CurrentMaterial = nullptr;  // the materials go with the application
}

// A row longer than a draw may hold is cut: the vertex arrays stay bounded.
TEST_F(DrawModelsTest, ALongRowIsCutIntoBoundedDraws) {
  RegisterComponentClass<TMaterial>(TClassId::Material);
  RegisterComponentClass<TUseMaterial>(TClassId::UseMaterial);
  RegisterComponentClass<TRenderSprite>(TClassId::RenderSprite);
  auto* unlit = MakeAs<TMaterial>(static_cast<int>(TClassId::Material), App->Content);
  unlit->Light = 0;
  TModel* quad = AddTemplate();
  MakeAs<TUseMaterial>(static_cast<int>(TClassId::UseMaterial), quad->OnRender)->Material = unlit;
  MakeAs<TRenderSprite>(static_cast<int>(TClassId::RenderSprite), quad->OnRender);
  // One quad more than the limit holds: i runs from 0 to BatchVertexLimit / 4 inclusive. With a
  // limit of 8, three quads would be spawned. Two would fill one draw of 8 vertices, and the
  // third, left alone, would be drawn by glBegin.
  for (int32_t i = 0; i <= BatchVertexLimit / 4; ++i) Spawn(quad);
  TGLRecorder recorder;
  DrawModels(*ModelContext.Models, *ModelContext.RenderList);
  EXPECT_EQ(recorder.CallsTo("glDrawArrays"), std::vector<TGLCall>{GLCall("glDrawArrays", {GL_QUADS, 0, BatchVertexLimit})});
  EXPECT_EQ(recorder.CallsTo("glBegin").size(), 1u) << "the last quad by itself";
  RenderState.CurrentMaterial = nullptr;
}

// Under a lit material only quads still facing +z unscaled in depth join a
// batch; a turned mesh would need its normals transformed, so boxes go model
// by model.
TEST_F(DrawModelsTest, UnderALitMaterialOnlyQuadsFacingTheViewerAreBatched) {
  InitMeshes();
  RegisterComponentClass<TMaterial>(TClassId::Material);
  RegisterComponentClass<TUseMaterial>(TClassId::UseMaterial);
  RegisterComponentClass<TRenderMesh>(TClassId::RenderMesh);
  RegisterComponentClass<TRenderSprite>(TClassId::RenderSprite);
  auto* box = MakeAs<TMesh>(static_cast<int>(TClassId::Mesh), App->Content);
  MakeAs<TJComponent>(static_cast<int>(TClassId::MeshBox), box->Producers);
  auto* lit = MakeAs<TMaterial>(static_cast<int>(TClassId::Material), App->Content);
  auto drawing = [&](TMesh* mesh) {
    TModel* model = AddTemplate();
    MakeAs<TUseMaterial>(static_cast<int>(TClassId::UseMaterial), model->OnRender)->Material = lit;
    if (mesh)
      MakeAs<TRenderMesh>(static_cast<int>(TClassId::RenderMesh), model->OnRender)->Mesh = mesh;
    else
      MakeAs<TRenderSprite>(static_cast<int>(TClassId::RenderSprite), model->OnRender);
    TModel* live = Spawn(model);
    // A turn about z keeps a quad facing +z, so it alone does not stop batching under a lit
    // material.
    live->Rotation.z = 0.1f;
    return live;
  };
  // Quads 1 and 2 batch. Quad 3 is turned about x and quad 5 is scaled in depth, so both draw
  // alone. Quad 4 between them is a row of one, which also draws alone, giving three glBegin
  // calls.
  drawing(nullptr);
  drawing(nullptr);
  drawing(nullptr)->Rotation.x = 0.1f;
  drawing(nullptr);
  drawing(nullptr)->Scale.z = 2;
  drawing(box);
  drawing(box);
  TGLRecorder recorder;
  DrawModels(*ModelContext.Models, *ModelContext.RenderList);  // produces the mesh
  recorder.Calls.clear();
  DrawModels(*ModelContext.Models, *ModelContext.RenderList);
  const std::vector<std::string> names = recorder.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "glDrawArrays"), 1) << "the first two quads";
  EXPECT_EQ(std::count(names.begin(), names.end(), "glBegin"), 3) << "three quads by themselves";
  EXPECT_EQ(std::count(names.begin(), names.end(), "glDrawElements"), 2) << "a box at a time";
  RenderState.CurrentMaterial = nullptr;
}

// A model's vertices in a batch, against the transform worked out by hand:
// scale first, then the turn about z, y, x, then the translation.
TEST_F(DrawModelsTest, BatchedVerticesFollowTheModelTransform) {
  struct Case {
    TVector3F Position, Rotation, Scale;
    // The worked third case: a scale of (2, 4, 1) takes the corner to (1, -2, 0). A quarter turn
    // about x maps (y, z) to (-z, y), which gives (1, 0, -2).
    TVector3F Corner;  // where the quad's corner (0.5, -0.5, 0) lands
  };
  const Case cases[] = {
      {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1.5f, 1.5f, 3}},
      {{0, 0, 0}, {0, 0, 0.25f}, {1, 1, 1}, {0.5f, 0.5f, 0}},
      {{0, 0, 0}, {0.25f, 0, 0}, {2, 4, 1}, {1, 0, -2}},
      {{0, 0, 0}, {0.25f, 0.25f, 0}, {1, 1, 1}, {0, 0.5f, -0.5f}},
      {{1, 0, 0}, {0, 0.5f, 0.25f}, {1, 2, 1}, {0, 0.5f, 0}},
  };
  RegisterComponentClass<TMaterial>(TClassId::Material);
  auto* unlit = MakeAs<TMaterial>(static_cast<int>(TClassId::Material), App->Content);
  unlit->Light = 0;
  TModel* model = AddTemplate();
  for (const Case& c : cases) {
    model->Position = c.Position;
    model->Rotation = c.Rotation;
    model->Scale = c.Scale;
    // A new batch for each case, so vertex 1 is always this model's corner.
    BeginBatch(ModelBatch, unlit, nullptr);
    AddToBatch(ModelBatch, model);
    const TVector3F p = ModelBatch.Vertices[1];
    EXPECT_NEAR(p.x, c.Corner.x, 1e-6) << c.Rotation.x << " " << c.Rotation.y << " " << c.Rotation.z;
    EXPECT_NEAR(p.y, c.Corner.y, 1e-6) << c.Rotation.x << " " << c.Rotation.y << " " << c.Rotation.z;
    EXPECT_NEAR(p.z, c.Corner.z, 1e-6) << c.Rotation.x << " " << c.Rotation.y << " " << c.Rotation.z;
  }
}

// Models with nothing to draw leave drawing nothing to walk, until one is
// given a state (whose OnRender draws too) or leaves.
TEST_F(DrawModelsTest, ModelsDrawingNothingAreNotWalked) {
  // A spawned model with an empty OnRender and no state is not counted as drawing, so DrawModels
  // issues no GL call at all.
  TModel* plain = Spawn(AddTemplate());
  plain->DrawOrder = 1;
  TGLRecorder recorder;
  DrawModels(*ModelContext.Models, *ModelContext.RenderList);
  EXPECT_TRUE(recorder.Calls.empty());
  auto* state = MakeAs<TModelState>(35, App->Content);
  AddRecord(state->OnRender, 7);
  auto* enter = MakeAs<TSetModelState>(36, App->OnBegin);
  enter->State = state;
  // TSetModelState acts on the current model, so plain must be set first. Once its state has an
  // OnRender, the model is drawn.
  ModelContext.CurrentModel = plain;
  enter->Execute();
  DrawModels(*ModelContext.Models, *ModelContext.RenderList);
  EXPECT_THAT(RecordedTags(), ElementsAre(7));
  // Removal only takes effect at FlushRemovals, which is also where the drawing count drops back
  // to zero.
  RemoveModel(*ModelContext.Models, plain);
  FlushRemovals(*ModelContext.Models);
  EXPECT_EQ(ModelContext.Models->DrawingCount, 0);
}

TEST_F(DrawModelsTest, DepthSortedModelsComeLastFarthestFirst) {
  // Models with draw order 0 come first in list order, across categories (tags 1 and 2). Draw
  // order 1 models follow, sorted by depth with the farthest first: z 5, 3 and 1 give tags 50, 30
  // and 10.
  Drawn(50, 0, 1, 5);
  Drawn(1, 0, 0, 0);
  Drawn(10, 1, 1, 1);
  Drawn(30, 1, 1, 3);
  Drawn(2, 2, 0, 9);
  TGLRecorder recorder;
  DrawModels(*ModelContext.Models, *ModelContext.RenderList);
  EXPECT_THAT(RecordedTags(), ElementsAre(1, 2, 50, 30, 10));
  // Drawing leaves no current model behind.
  EXPECT_EQ(ModelContext.CurrentModel, nullptr);
  // Log entry 2 is tag 50's model. Under the recorder's default projection, its depth equals its z
  // of 5.
  EXPECT_EQ(TRecordEvent::Log[2].second->ViewDepth, 5.0f);
}

TEST_F(DrawModelsTest, EqualDepthsAreDrawnInReverseListOrder) {
  // All three models share depth 2, so only the reverse of their list order decides the order,
  // even across categories.
  Drawn(1, 0, 1, 2);
  Drawn(2, 0, 1, 2);
  Drawn(3, 1, 1, 2);
  TGLRecorder recorder;
  DrawModels(*ModelContext.Models, *ModelContext.RenderList);
  EXPECT_THAT(RecordedTags(), ElementsAre(3, 2, 1));
}

TEST_F(DrawModelsTest, DepthIsTheZOfThePositionUnderTheProjection) {
  Drawn(1, 0, 1, 1)->Position.x = 3;
  Drawn(2, 0, 1, 2);
  TGLRecorder recorder;
  // z' = -z + x/2: the first model is at depth 0.5, the second at -2.
  recorder.Answers[GL_PROJECTION_MATRIX] = {1, 0, 0.5, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
  DrawModels(*ModelContext.Models, *ModelContext.RenderList);
  EXPECT_THAT(RecordedTags(), ElementsAre(1, 2));
  EXPECT_EQ(TRecordEvent::Log[0].second->ViewDepth, 0.5f);
}

TEST_F(DrawModelsTest, CocktailShakerSortIsAStableAscendingSort) {
  std::mt19937 random(7);
  std::vector<TModel*> models;
  for (int i = 0; i < 40; ++i) models.push_back(AddTemplate());
  // Lengths run from 0 to 12 (round % 13), so the empty and single-item lists are covered. Depths
  // lie in 0 to 4, which gives many ties to check stability against std::stable_sort.
  for (int round = 0; round < 50; ++round) {
    const int count = round % 13;
    TModelList list;
    for (int i = 0; i < count; ++i) {
      models[i]->ViewDepth = static_cast<float>(random() % 5);
      list.Add(models[i]);
    }
    std::vector<TModel*> expected(list.Items, list.Items + count);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const TModel* a, const TModel* b) { return a->ViewDepth < b->ViewDepth; });
    SortByViewDepth(list);
    EXPECT_EQ(std::vector<TModel*>(list.Items, list.Items + count), expected) << "round " << round;
  }
  TModelList withNaN;
  models[0]->ViewDepth = std::nanf("");
  models[1]->ViewDepth = 1;
  withNaN.Add(models[0]);
  withNaN.Add(models[1]);
  // NaN compares false both ways; the test only requires that the sort ends and keeps both items.
  SortByViewDepth(withNaN);  // ends; the order is whatever the comparisons give
  EXPECT_EQ(withNaN.Count, 2);
}

// The frame as the application runs it, on the recording GL table.
class ModelFrameTest : public DrawModelsTest {
 protected:
  ModelFrameTest() { App->AspectMode = 2; }  // a fixed ratio, so no window is needed
};

TEST_F(ModelFrameTest, ModelsAreDrawnAfterTheLightAndBeforeTheApplicationsList) {
  Drawn(1, 0, 0, 0);
  AddRecord(App->OnRender, 2);
  TGLRecorder recorder;
  RenderStep(*App);
  EXPECT_THAT(RecordedTags(), ElementsAre(1, 2));
  std::vector<std::string> names = recorder.Names();
  // Models are drawn right after the light is set. The projection read for depth comes first, then
  // the one model's push, translate and pop.
  const auto light = std::find(names.begin(), names.end(), "glLightfv");
  ASSERT_NE(light, names.end());
  EXPECT_THAT(std::vector<std::string>(light + 1, light + 5),
              ElementsAre("glGetFloatv", "glPushMatrix", "glTranslatef", "glPopMatrix"));
}

TEST_F(ModelFrameTest, ModelSpawnedDuringTheUpdateIsDrawnInTheSameFrame) {
  TModel* spawner = AddTemplate();
  TModel* spawned = AddTemplate();
  AddRecord(spawned->OnRender, 2);
  // The spawner's update makes a clone of spawned, and the same frame's RenderStep must already
  // draw it.
  AddSpawn(spawned, 0, spawner->OnUpdate);
  Spawn(spawner);
  Step();
  TGLRecorder recorder;
  RenderStep(*App);
  EXPECT_THAT(RecordedTags(), ElementsAre(2));
}

TEST_F(ModelFrameTest, StatesCanSwitchModelUpdatesAndCollisionsOff) {
  TModel* mover = AddTemplate();
  mover->Velocity = {1, 0, 0};
  mover->CollisionSize = {1, 1, 0, 0};
  AddRecord(mover->OnCollision, 1);
  TModel* live = Spawn(mover);
  Spawn(mover);
  // Category 0 against itself, report only: the two clones overlap at the origin, so they collide
  // with each other.
  DefineCollision(*ModelContext.CollisionChecks, 0, 0, caReportOnly);
  auto* state = MakeAs<TAppState>(62, App->States);
  App->CurrentState = state;
  // With both switched off, Step neither moves the model nor reports a collision.
  state->ModelsActive = 0;
  state->CollisionsActive = 0;
  Step();
  EXPECT_EQ(live->Position.x, 0.0f);
  EXPECT_TRUE(TRecordEvent::Log.empty());
  state->ModelsActive = 255;
  state->CollisionsActive = 255;
  Step();
  // A velocity of 1 moves the model by 0.1 in one step, and the two reports both come from the one
  // overlapping pair.
  EXPECT_EQ(live->Position.x, 0.1f);
  EXPECT_EQ(TRecordEvent::Log.size(), 2u);
}

}  // namespace
}  // namespace vanu::test
