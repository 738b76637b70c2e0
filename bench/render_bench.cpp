// The render step's own cost: RenderStep drawing 1000 live models (a
// 12-triangle cube each, under one of four materials in turn) on a GL table
// whose entries do nothing, against a hand-written loop making exactly the
// same GL calls through the same table, in the same run (checked once by
// tracing both). Counters: "ratio_vs_native" (RenderStep over the loop),
// "ns_per_model" and "gl_calls_per_model". A second run puts every model
// under the same material, where re-applying it costs one colour call.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/app_init.h"
#include "bench/gl_bench_support.h"
#include "core/core_init.h"
#include "core/registry.h"
#include "expr/expr_init.h"
#include "models/live_models.h"
#include "models/models.h"
#include "models/mesh_producers.h"
#include "models/meshes_init.h"
#include "models/model_commands.h"
#include "models/models_init.h"
#include "platform/gl.h"
#include "render/material.h"
#include "render/render_commands.h"
#include "render/render_init.h"
#include "render/render_state.h"
#include "runtime/game.h"

namespace vanu {
namespace {

using bench::SameCalls;
using bench::TimeBoth;

constexpr int ModelCount = 1000;
constexpr int MaterialCount = 4;

// ---- The scene --------------------------------------------------------------

template <class T>
T* New(TClassId id, TJComponentList* list) {
  return static_cast<T*>(CreateComponent(*GetInfoById(static_cast<int>(id)), list));
}

struct TScene {
  TJApplication* App = nullptr;
  TMesh* Cube = nullptr;
  TMaterial* Materials[MaterialCount] = {};

  // Materials 1..3 each differ from the one before in colour and one or two
  // states; material 0 from material 3 likewise.
  // `drawing` false: the models' render lists are empty.
  explicit TScene(bool oneMaterial, int count = ModelCount, bool drawing = true) {
    InitCore();
    InitExpressions();
    InitMeshes();
    InitModels();
    InitRender();
    InitApplication();
    App = static_cast<TJApplication*>(CreateComponent(*GetInfoById(61), nullptr));
    TheApplication = App;
    BeginLiveModels();
    Cube = New<TMesh>(TClassId::Mesh, App->Content);
    New<TMeshBox>(TClassId::MeshBox, Cube->Producers);
    for (int m = 0; m < MaterialCount; ++m) {
      Materials[m] = New<TMaterial>(TClassId::Material, App->Content);
      Materials[m]->Color = {0.25f * m, 0.5f, 1, 1};
    }
    Materials[1]->Light = 0;
    Materials[2]->Blend = AlphaBlend;
    Materials[3]->TwoSided = 255;
    auto* spawn = New<TSpawnModel>(TClassId::SpawnModel, App->OnBegin);
    for (int i = 0; i < count; ++i) {
      auto* model = New<TModel>(TClassId::Model, App->Content);
      model->Position = {float(i % 40), float(i / 40), 0};
      model->Rotation = {0, 0.125f, 0};
      if (drawing) {
        New<TUseMaterial>(TClassId::UseMaterial, model->OnRender)->Material = Materials[oneMaterial ? 0 : i % 4];
        New<TRenderMesh>(TClassId::RenderMesh, model->OnRender)->Mesh = Cube;
      }
      spawn->Model = model;
      spawn->Execute();
    }
  }
  ~TScene() {
    DestroyApplication(App);
    TheApplication = nullptr;
  }
};

// ---- The same calls by hand ---------------------------------------------------

// What ApplyMaterial sends besides the colour when the models switch to
// material `to` from the one before it (3 before 0), in its order.
void MaterialChange(int to) {
  switch (to) {
    case 0: gl.Enable(GL_CULL_FACE); break;
    case 1: gl.Disable(GL_LIGHTING); break;
    case 2:
      gl.Enable(GL_LIGHTING);
      gl.Enable(GL_BLEND);
      gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    default:
      gl.Disable(GL_CULL_FACE);
      gl.Disable(GL_BLEND);
      break;
  }
}

void HandWrittenFrame(const TScene& scene, bool oneMaterial) {
  gl.Viewport(0, 0, 800, 600);
  gl.MatrixMode(GL_PROJECTION);
  gl.LoadIdentity();
  gl.Frustum(-0.055, 0.055, -0.041, 0.041, 0.1, 100);
  gl.Translatef(0, 0, -10);
  gl.MatrixMode(GL_MODELVIEW);
  gl.LoadIdentity();
  gl.ClearColor(0, 0, 0, 0);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const GLfloat light[4] = {0, 0, 1, 0};
  gl.Lightfv(GL_LIGHT0, GL_POSITION, light);
  // The default material, assuming nothing.
  const GLfloat white[3] = {1, 1, 1};
  gl.Color3fv(white);
  gl.ShadeModel(GL_SMOOTH);
  gl.LineWidth(4);
  gl.Enable(GL_LIGHTING);
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_TRUE);
  gl.Enable(GL_CULL_FACE);
  gl.Disable(GL_BLEND);
  gl.UseProgram(0);
  GLfloat projection[16];
  gl.GetFloatv(GL_PROJECTION_MATRIX, projection);
  const TMesh* cube = scene.Cube;
  for (int i = 0; i < ModelCount; ++i) {
    gl.PushMatrix();
    gl.Translatef(float(i % 40), float(i / 40), 0);
    gl.Rotatef(45, 0, 1, 0);
    // Material 0 differs from the default in its colour only.
    const int material = oneMaterial ? 0 : i % MaterialCount;
    gl.Color4fv(&scene.Materials[material]->Color.r);
    if (!oneMaterial && i > 0) MaterialChange(material);
    // Models of one material in a row share the mesh's client arrays.
    if (!oneMaterial || i == 0) {
      gl.EnableClientState(GL_VERTEX_ARRAY);
      gl.VertexPointer(3, GL_FLOAT, 0, cube->Vertices);
      gl.EnableClientState(GL_NORMAL_ARRAY);
      gl.NormalPointer(GL_FLOAT, 0, cube->Normals);
      gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
      gl.TexCoordPointer(2, GL_FLOAT, 0, cube->TextureCoords);
    }
    gl.DrawElements(GL_TRIANGLES, cube->IndexCount, GL_UNSIGNED_INT, cube->Indices);
    gl.PopMatrix();
    if (!oneMaterial || i == ModelCount - 1) {
      gl.DisableClientState(GL_VERTEX_ARRAY);
      gl.DisableClientState(GL_NORMAL_ARRAY);
      gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
      gl.DisableClientState(GL_COLOR_ARRAY);
    }
  }
  gl.PushMatrix();
  gl.PopMatrix();
  // Back to the default: from material 3 that turns culling on again.
  gl.Color3fv(white);
  if (!oneMaterial) gl.Enable(GL_CULL_FACE);
  gl.Flush();
}

void RunRenderBench(benchmark::State& state, bool oneMaterial) {
  const TGLTable saved = gl;
  TScene scene(oneMaterial);
  auto engine = [&] { RenderStep(*scene.App); };
  auto native = [&] { HandWrittenFrame(scene, oneMaterial); };
  // The first frame produces the mesh; the calls compared are a steady frame's.
  gl = bench::EmptyTable(false);
  engine();
  const int64_t calls = SameCalls(engine, native);
  if (calls < 0) {
    gl = saved;
    state.SkipWithError("the hand-written frame makes other GL calls than RenderStep");
    return;
  }
  const auto [ours, reference] = TimeBoth(state, engine, native);
  gl = saved;
  state.counters["ns_per_model"] = ours * 1e9 / (double(state.iterations()) * ModelCount);
  state.counters["ratio_vs_native"] = ours / reference;
  state.counters["gl_calls_per_model"] = double(calls) / ModelCount;
}

void BM_RenderStepFourMaterials(benchmark::State& state) { RunRenderBench(state, false); }
void BM_RenderStepOneMaterial(benchmark::State& state) { RunRenderBench(state, true); }
BENCHMARK(BM_RenderStepFourMaterials)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderStepOneMaterial)->Unit(benchmark::kMicrosecond);

// 2000 live models whose render lists are empty: the render step, with
// nothing to draw, against the models' update step ("render_vs_update").
void BM_RenderStepNothingToDraw(benchmark::State& state) {
  const TGLTable saved = gl;
  TScene scene(true, 2000, false);
  gl = bench::EmptyTable(false);
  const auto [render, update] =
      TimeBoth(state, [&] { RenderStep(*scene.App); }, [&] { UpdateModels(*ModelContext.Models); });
  gl = saved;
  state.counters["render_vs_update"] = render / update;
}
BENCHMARK(BM_RenderStepNothingToDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanu
