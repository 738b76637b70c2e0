// TMeshExpression deforming a plane of 256 x 256 segments (66,564 vertices)
// with a short program, against a plain C++ loop doing the same arithmetic
// over the same vertices in the same run. Counters: "ns_per_vertex" (the
// producer's time per vertex, copies in and out included) and
// "ratio_vs_native" (producer time over the loop's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "core/core_init.h"
#include "core/registry.h"
#include "expr/expr_init.h"
#include "models/mesh.h"
#include "models/mesh_expression.h"
#include "models/mesh_producers.h"
#include "models/meshes_init.h"
#include "tools/lang/expr_compiler.h"

namespace vanu {
namespace {

// z += sin(6x + 4y) * 0.1, the kind of ripple a game lays over a plane.
constexpr const char* Ripple = "Wave.V.z = Wave.V.z + sin(Wave.V.x * 6 + Wave.V.y * 4) * 0.1;";

void NativeRipple(TVector3F* v, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    v[i].z = v[i].z + static_cast<float>(std::sin(double(v[i].x * 6 + v[i].y * 4))) * 0.1f;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_MeshExpressionRipple(benchmark::State& state) {
  InitCore();
  InitExpressions();
  InitMeshes();
  TMesh* plane = CreateMesh();
  MakeGridPlane(plane, 256, 256);
  auto* wave = static_cast<TMeshExpression*>(
      CreateComponent(*GetInfoById(static_cast<int>(TClassId::MeshExpression)), nullptr));
  wave->RecomputeNormals = 0;
  TCodeError error;
  const bool compiled = CompileExpressionSource(
      Ripple, [&](const std::string& name) -> TJComponent* { return name == "Wave" ? wave : nullptr; }, nullptr,
      wave->Expression, error);
  if (!compiled) {
    state.SkipWithError(error.Message.c_str());
    return;
  }
  TJArrayList<TJComponent> stack;
  stack.Add(plane);
  std::vector<TVector3F> native(plane->Vertices.get(), plane->Vertices.get() + plane->VertexCount);

  double ours = 0, reference = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    wave->ProduceOutput(plane, &stack);
    ours += Seconds(std::chrono::steady_clock::now() - start);
    start = std::chrono::steady_clock::now();
    NativeRipple(native.data(), plane->VertexCount);
    benchmark::DoNotOptimize(native.data());
    reference += Seconds(std::chrono::steady_clock::now() - start);
  }
  state.counters["vertices"] = plane->VertexCount;
  state.counters["ns_per_vertex"] = ours * 1e9 / (double(state.iterations()) * plane->VertexCount);
  state.counters["ratio_vs_native"] = ours / reference;
  DestroyComponent(wave);
  DestroyComponent(plane);
}
BENCHMARK(BM_MeshExpressionRipple)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanu
