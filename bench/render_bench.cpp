// The render step's own cost: RenderStep drawing 1000 live models (a
// 12-triangle cube each, under one of four materials in turn) on a GL table
// whose entries do nothing, against a hand-written loop making exactly the
// same GL calls through the same table, in the same run (checked once by
// tracing both). Counters: "ratio_vs_native" (RenderStep over the loop),
// "ns_per_model" and "gl_calls_per_model". A second run puts every model
// under the same material, where re-applying it costs one colour call.
//
// Batches: 2000 quad models under one material (RenderStep draws them as one
// batch) against a hand-written loop that fills one vertex array with the
// same quads and draws it, through the same GL table: the empty one (the
// engine's own share) and Mesa's (the whole frame, driver included, in
// processor time of every thread, since Mesa rasterises on threads of its
// own). Counter: "ratio_vs_native".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "app/app_init.h"
#include "bench/gl_bench_support.h"
#include "core/core_init.h"
#include "core/registry.h"
#include "expr/expr_init.h"
#include "models/live_models.h"
#include "models/mesh_producers.h"
#include "models/meshes_init.h"
#include "models/model_commands.h"
#include "models/models.h"
#include "models/models_init.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "render/material.h"
#include "render/model_batch.h"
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
  // states; material 0 from material 3 likewise. Models draw a cube each
  // (turned about y), a quad each (under material 0, scattered over the
  // view) or nothing.
  enum TDraws { Cubes, Quads, Nothing };
  explicit TScene(bool oneMaterial, int count = ModelCount, TDraws draws = Cubes) {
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
      if (draws == Quads) {
        model->Position = {float(i % 50) * 0.2f - 5, float(i / 50) * 0.2f - 4, 0};
        model->Scale = {0.3f, 0.25f, 1};
      } else {
        model->Position = {float(i % 40), float(i / 40), 0};
        model->Rotation = {0, 0.125f, 0};
      }
      if (draws != Nothing)
        New<TUseMaterial>(TClassId::UseMaterial, model->OnRender)->Material = Materials[oneMaterial ? 0 : i % 4];
      if (draws == Cubes) New<TRenderMesh>(TClassId::RenderMesh, model->OnRender)->Mesh = Cube;
      if (draws == Quads) New<TRenderSprite>(TClassId::RenderSprite, model->OnRender);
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

// What RenderStep sends before the models: viewport, projection and camera,
// clear, light, the default material assuming nothing, and the projection
// read back for depth sorting.
void BeginHandWrittenFrame() {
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
}

// After the models: the application's (empty) render list in its matrix
// push, back to the default material, which from material 3 turns culling
// on again.
void EndHandWrittenFrame(bool cullingOff) {
  const GLfloat white[3] = {1, 1, 1};
  gl.PushMatrix();
  gl.PopMatrix();
  gl.Color3fv(white);
  if (cullingOff) gl.Enable(GL_CULL_FACE);
  gl.Flush();
}

void HandWrittenFrame(const TScene& scene, bool oneMaterial) {
  BeginHandWrittenFrame();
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
      gl.VertexPointer(3, GL_FLOAT, 0, cube->Vertices.get());
      gl.EnableClientState(GL_NORMAL_ARRAY);
      gl.NormalPointer(GL_FLOAT, 0, cube->Normals.get());
      gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
      gl.TexCoordPointer(2, GL_FLOAT, 0, cube->TextureCoords.get());
    }
    gl.DrawElements(GL_TRIANGLES, cube->IndexCount, GL_UNSIGNED_INT, cube->Indices.get());
    gl.PopMatrix();
    if (!oneMaterial || i == ModelCount - 1) {
      gl.DisableClientState(GL_VERTEX_ARRAY);
      gl.DisableClientState(GL_NORMAL_ARRAY);
      gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
      gl.DisableClientState(GL_COLOR_ARRAY);
    }
  }
  EndHandWrittenFrame(!oneMaterial);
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

// ---- Batches of quads -----------------------------------------------------------

constexpr int QuadCount = 2000;

// The quads as a native game keeps them, and the vertex array it fills with
// their corners every frame.
struct TNativeQuad {
  float X, Y, Z, Width, Height;
};
struct TNativeQuads {
  std::vector<TNativeQuad> Quads;
  std::vector<GLfloat> Corners;
  const GLfloat* Color = nullptr;
};

TNativeQuads NativeQuadsOf(const TScene& scene) {
  TNativeQuads native;
  const TModelList& live = *ModelContext.Models->CategoryLists[0];
  for (const TModel* model : std::span(live.Items, live.Count)) {
    const TVector3F& p = model->Position;
    native.Quads.push_back({p.x, p.y, p.z, model->Scale.x, model->Scale.y});
  }
  native.Corners.resize(native.Quads.size() * 12);
  native.Color = &scene.Materials[0]->Color.r;
  return native;
}

// One batch of every quad, counter-clockwise from the lower left corner.
void HandWrittenQuadFrame(TNativeQuads& native) {
  BeginHandWrittenFrame();
  gl.Color4fv(native.Color);
  gl.Normal3f(0, 0, 1);
  GLfloat* out = native.Corners.data();
  for (const TNativeQuad& q : native.Quads) {
    const float left = q.X - 0.5f * q.Width, right = q.X + 0.5f * q.Width;
    const float bottom = q.Y - 0.5f * q.Height, top = q.Y + 0.5f * q.Height;
    const GLfloat corners[12] = {left, bottom, q.Z, right, bottom, q.Z, right, top, q.Z, left, top, q.Z};
    std::copy(corners, corners + 12, out);
    out += 12;
  }
  gl.EnableClientState(GL_VERTEX_ARRAY);
  gl.VertexPointer(3, GL_FLOAT, 0, native.Corners.data());
  gl.DrawArrays(GL_QUADS, 0, GLsizei(native.Quads.size() * 4));
  gl.DisableClientState(GL_VERTEX_ARRAY);
  gl.TexCoord2f(0, 1);
  EndHandWrittenFrame(false);
}

// A hidden 800 x 600 window on Mesa with the render state set up; the
// scene's application closes it when it is destroyed.
void OpenMesaWindow() {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  LoadOpenGL(OpenGLLibraryName);
  EnableHeadless();
  PlatformInit();
  int32_t width = 800, height = 600;
  CreateGameWindow(width, height, false, "vanu-bench batches");
  InitRenderState();
}

// `mesa` false: the empty table and this thread's time; true: Mesa, each
// frame finished and shown, and the process's time.
void RunQuadBatchBench(benchmark::State& state, bool mesa) {
  const TGLTable saved = gl;
  TScene scene(true, QuadCount, TScene::Quads);
  if (mesa) OpenMesaWindow();
  const TGLTable table = mesa ? gl : bench::EmptyTable(false);
  TNativeQuads native = NativeQuadsOf(scene);
  auto engine = [&] {
    RenderStep(*scene.App);
    if (mesa) gl.Finish();
  };
  auto hand = [&] {
    HandWrittenQuadFrame(native);
    if (mesa) {
      SwapFrameBuffers();
      gl.Finish();
    }
  };
  const int64_t calls = SameCalls(engine, hand);
  gl = table;
  if (calls < 0) {
    state.SkipWithError("the hand-written frame makes other GL calls than RenderStep");
  } else {
    const auto [ours, reference] =
        TimeBoth(state, engine, hand, mesa ? bench::ProcessSeconds : bench::ThreadSeconds);
    state.counters["ratio_vs_native"] = ours / reference;
    state.counters["ns_per_model"] = ours * 1e9 / (double(state.iterations()) * QuadCount);
    state.counters["gl_calls_per_model"] = double(calls) / QuadCount;
  }
  // Mesa's entry points stay: the library stays loaded for the next run.
  if (!mesa) gl = saved;
}

void BM_RenderStepQuadBatch(benchmark::State& state) { RunQuadBatchBench(state, false); }
void BM_RenderStepQuadBatchOnMesa(benchmark::State& state) { RunQuadBatchBench(state, true); }
BENCHMARK(BM_RenderStepQuadBatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderStepQuadBatchOnMesa)->Unit(benchmark::kMicrosecond);

// 2000 live models whose render lists are empty: the render step, with
// nothing to draw, against the models' update step ("render_vs_update").
// Each is timed over ten frames: a render step that walks nothing takes
// about as long as reading the processor clock.
void BM_RenderStepNothingToDraw(benchmark::State& state) {
  const TGLTable saved = gl;
  TScene scene(true, 2000, TScene::Nothing);
  gl = bench::EmptyTable(false);
  auto tenTimes = [](auto step) {
    return [step] {
      for (int i = 0; i < 10; ++i) step();
    };
  };
  const auto [render, update] = TimeBoth(state, tenTimes([&] { RenderStep(*scene.App); }),
                                         tenTimes([&] { UpdateModels(*ModelContext.Models); }));
  gl = saved;
  state.counters["render_vs_update"] = render / update;
}
BENCHMARK(BM_RenderStepNothingToDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanu
