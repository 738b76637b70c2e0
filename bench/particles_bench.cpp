// A particle system's own cost: Update and Execute of one system holding
// 10,000 live particles (under gravity, fading, none dying and none room to
// emit), on a GL table whose entries do nothing, against a plain loop over
// the same records doing the same arithmetic and the same GL calls through
// the same table, in the same run (the calls checked once by tracing both).
// Counters: "ratio_vs_native" (update and draw), "ratio_update_vs_native"
// (update alone), "ns_per_particle" and "gl_calls_per_particle".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "app/application.h"
#include "bench/gl_bench_support.h"
#include "core/registry.h"
#include "render/particles.h"
#include "runtime/game.h"
#include "runtime/init_subsystems.h"

namespace vanu {
namespace {

constexpr float FrameTime = 1.0f / 60;

struct TScene {
  TJApplication* App = nullptr;
  TRenderParticles* System = nullptr;

  // A full system: the first update emits up to the cap, and at this
  // lifetime nothing dies while the benchmark runs.
  TScene() {
    InitSubsystems();
    App = static_cast<TJApplication*>(CreateComponent(*GetInfoById(61), nullptr));
    TheApplication = App;
    App->DeltaTime = FrameTime;
    System = static_cast<TRenderParticles*>(
        CreateComponent(*GetInfoById(static_cast<int>(TClassId::RenderParticles)), App->OnRender));
    System->EmissionRate = 1e6f;
    System->Lifetime = 1e30f;
    System->EmitRadius = 1;
    System->AngleSpread = 3.14f;
    System->Speed = 1;
    System->Gravity = {0.1f, -1, 0};
    System->AlphaRate = -0.01f;
    System->ParticleWidth = System->ParticleHeight = 0.1f;
    System->Update();
  }
  ~TScene() {
    DestroyApplication(App);
    TheApplication = nullptr;
  }
};

// ---- The same work by hand ----------------------------------------------------

void NativeUpdate(std::vector<TParticle>& particles, float dt, float gx, float gy, float alphaStep) {
  size_t count = particles.size();
  for (size_t i = 0; i < count;) {
    TParticle& p = particles[i];
    p.Life -= dt;
    if (p.Life > 0) {
      p.X += p.VX * dt;
      p.Y += p.VY * dt;
      p.VX += gx;
      p.VY += gy;
      p.Color.a = std::min(std::max(p.Color.a + alphaStep, 0.0f), 1.0f);
      ++i;
    } else {
      p = particles[--count];
    }
  }
  particles.resize(count);
}

void NativeDraw(const std::vector<TParticle>& particles) {
  gl.Begin(GL_QUADS);
  for (const TParticle& p : particles) {
    const float hw = p.Width * 0.5f;
    const float hh = p.Height * 0.5f;
    gl.Color4fv(&p.Color.r);
    gl.TexCoord2f(0, 0);
    gl.Vertex2f(p.X - hw, p.Y - hh);
    gl.TexCoord2f(1, 0);
    gl.Vertex2f(p.X + hw, p.Y - hh);
    gl.TexCoord2f(1, 1);
    gl.Vertex2f(p.X + hw, p.Y + hh);
    gl.TexCoord2f(0, 1);
    gl.Vertex2f(p.X - hw, p.Y + hh);
  }
  gl.End();
  const GLfloat white[3] = {1, 1, 1};
  gl.Color3fv(white);
}

void BM_ParticlesUpdateAndDraw(benchmark::State& state) {
  const TGLTable saved = gl;
  TScene scene;
  TRenderParticles& system = *scene.System;
  std::vector<TParticle> native = system.Particles;
  const float gx = system.Gravity.x * FrameTime;
  const float gy = system.Gravity.y * FrameTime;
  const float alphaStep = system.AlphaRate * FrameTime;

  const int64_t calls = bench::SameCalls([&] { system.Execute(); }, [&] { NativeDraw(native); });
  if (calls < 0) {
    gl = saved;
    state.SkipWithError("the hand-written loop makes other GL calls than the particle system");
    return;
  }

  double update = 0, draw = 0, nativeUpdate = 0, nativeDraw = 0;
  for (auto _ : state) {
    double start = bench::ThreadSeconds();
    system.Update();
    update += bench::ThreadSeconds() - start;
    start = bench::ThreadSeconds();
    system.Execute();
    draw += bench::ThreadSeconds() - start;
    start = bench::ThreadSeconds();
    NativeUpdate(native, FrameTime, gx, gy, alphaStep);
    nativeUpdate += bench::ThreadSeconds() - start;
    start = bench::ThreadSeconds();
    NativeDraw(native);
    nativeDraw += bench::ThreadSeconds() - start;
  }
  gl = saved;
  const double particles = double(system.Particles.size());
  state.counters["ns_per_particle"] = (update + draw) * 1e9 / (double(state.iterations()) * particles);
  state.counters["ratio_vs_native"] = (update + draw) / (nativeUpdate + nativeDraw);
  state.counters["ratio_update_vs_native"] = update / nativeUpdate;
  state.counters["gl_calls_per_particle"] = double(calls) / particles;
  if (system.Particles.size() != native.size() || system.Particles.back().X != native.back().X) {
    state.SkipWithError("the hand-written loop computed other particles than the system");
  }
}
BENCHMARK(BM_ParticlesUpdateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanu
