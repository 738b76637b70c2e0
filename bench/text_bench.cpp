// Text's own cost: one RenderText drawing 1,000 characters (20 lines of 50,
// default font, screen space) on a GL table whose entries do nothing,
// against a hand-written loop making exactly the same GL calls through the
// same table, in the same run (checked once by tracing both). Counters:
// "ratio_vs_native" (Execute over the loop) and "ns_per_character".
#include <benchmark/benchmark.h>

#include <string>

#include "app/app_init.h"
#include "app/application.h"
#include "bench/gl_bench_support.h"
#include "bitmaps/bitmaps_init.h"
#include "bitmaps/unit_quad.h"
#include "core/core_init.h"
#include "core/registry.h"
#include "expr/expr_init.h"
#include "platform/gl.h"
#include "render/font.h"
#include "render/render_init.h"
#include "render/render_text.h"

namespace vanu {
namespace {

using bench::EmptyTable;
using bench::SameCalls;
using bench::TimeBoth;

constexpr int Lines = 20;
constexpr int LineLength = 50;

struct TTextScene {
  TJApplication* App = nullptr;
  TRenderText* Text = nullptr;
  std::string String;

  TTextScene() {
    InitCore();
    InitExpressions();
    InitBitmap();
    InitRender();
    InitApplication();
    App = static_cast<TJApplication*>(CreateComponent(*GetInfoById(61), nullptr));
    App->ActualViewportRatio = 4.0f / 3;
    TheApplication = App;
    for (int line = 0; line < Lines; ++line) {
      if (line) String += "\r\n";
      for (int i = 0; i < LineLength; ++i) String += static_cast<char>('!' + (line * LineLength + i) % 94);
    }
    Text = static_cast<TRenderText*>(CreateComponent(*GetInfoById(static_cast<int>(TClassId::RenderText)), App->OnRender));
    Text->Text = String.c_str();
    Text->Y = 0.9f;
  }
  ~TTextScene() {
    ResetTextState();
    DestroyComponent(App);
    TheApplication = nullptr;
  }
};

// The calls Execute makes for the scene's text, written out: the default
// font in screen space, 16-pixel glyphs, centred lines of 50.
void HandWrittenText(const TTextScene& scene) {
  const TFont& font = *TextState.DefaultFont;
  const TRenderText& text = *scene.Text;
  gl.MatrixMode(GL_PROJECTION);
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.Ortho(-1, 1, -1, 1, 1, -1);
  gl.MatrixMode(GL_MODELVIEW);
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.PushAttrib(GL_TEXTURE_BIT);
  gl.Enable(GL_TEXTURE_2D);
  gl.Disable(GL_TEXTURE_GEN_S);
  gl.Disable(GL_TEXTURE_GEN_T);
  gl.Translatef(text.X, text.Y, 0);
  const float advance = 0.82f;
  const float scale = 2 / (20 * advance);
  gl.Scalef(scale, scale * scene.App->ActualViewportRatio, 1);
  const float start = 0.5f * advance - 0.5f * LineLength * advance;
  const char* c = text.Text;
  for (int line = 0; line < Lines; ++line, c += 2) {
    float x = start;
    for (int i = 0; i < LineLength; ++i, ++c, x += advance) {
      gl.PushMatrix();
      gl.Translatef(x, static_cast<float>(-line), 0);
      gl.Scalef(1, 1, 1);
      gl.Rotatef(0, 0, 0, 1);
      gl.BindTexture(GL_TEXTURE_2D, static_cast<const TJBitmap*>(font.Glyphs[0]->Items[*c - 33])->TextureName);
      DrawUnitQuad();
      gl.PopMatrix();
    }
  }
  gl.PopAttrib();
  gl.PopMatrix();
  gl.MatrixMode(GL_PROJECTION);
  gl.PopMatrix();
  gl.MatrixMode(GL_MODELVIEW);
}

void BM_RenderText1000Characters(benchmark::State& state) {
  const TGLTable saved = gl;
  gl = EmptyTable(false);
  TTextScene scene;
  auto engine = [&] { scene.Text->Execute(); };
  auto native = [&] { HandWrittenText(scene); };
  engine();  // makes the default font once
  if (SameCalls(engine, native) < 0) {
    gl = saved;
    state.SkipWithError("the hand-written loop makes other GL calls than RenderText");
    return;
  }
  const auto [ours, reference] = TimeBoth(state, engine, native);
  gl = saved;
  state.counters["ns_per_character"] = ours * 1e9 / (double(state.iterations()) * Lines * LineLength);
  state.counters["ratio_vs_native"] = ours / reference;
}
BENCHMARK(BM_RenderText1000Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanu
