// Bitmap production on Mesa against references measured in the same run:
//   - a per-pixel expression on 256 x 256 against a plain C++ loop doing the
//     same arithmetic and the same one upload ("ratio_vs_native", target 4);
//   - a blur of radius 16 against radius 1 ("ratio_r16_vs_r1", target
//     1.5 x 33 / 3 = 16.5, what a separable blur costs; a square kernel
//     would be about 121);
//   - cells with 64 points on 256 x 256 against a plain nearest-point loop
//     over 64 points with the same upload ("ratio_vs_native", target 2).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bitmaps/bitmap.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "runtime/init_subsystems.h"
#include "tools/project_builder.h"

namespace vanu {
namespace {

constexpr int32_t Side = 256;

// A hidden window whose context the benchmarks draw with, opened once.
void OpenContext() {
  static bool open = false;
  if (open) return;
  open = true;
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  InitSubsystems();
  LoadOpenGL(OpenGLLibraryName);
  EnableHeadless();
  PlatformInit();
  int32_t w = 64, h = 64;
  CreateGameWindow(w, h, false, "vanu-bench bitmaps");
  LoadGLExtensions();
}

TJBitmap* BuildBitmap(const std::string& text) {
  TBuiltProject project;
  std::string error;
  if (!BuildProjectTree(text, "bench.yaml", project, error)) std::abort();
  return static_cast<TJBitmap*>(project.Root);
}

// Processor time of the whole process (Mesa rasterises on threads of its
// own), which a machine busy with other work disturbs less than the clock
// on the wall. Each benchmark alternates its two measurements, so drift
// reaches both alike.
double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class F>
double Seconds(F&& work) {
  const double start = ProcessSeconds();
  work();
  return ProcessSeconds() - start;
}

// Seconds for one production of the bitmap.
double TimeProduction(TJBitmap* bitmap) {
  return Seconds([bitmap] {
    bitmap->Refresh();
    gl.Finish();
  });
}

// One upload of float RGBA pixels into a fresh texture, as production does.
void Upload(const std::vector<float>& pixels) {
  GLuint texture = 0;
  gl.GenTextures(1, &texture);
  gl.BindTexture(GL_TEXTURE_2D, texture);
  gl.TexImage2D(GL_TEXTURE_2D, 0, 4, Side, Side, 0, GL_RGBA, GL_FLOAT, pixels.data());
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.Finish();
  gl.DeleteTextures(1, &texture);
}

// ---- Expression ------------------------------------------------------------

const char* const ExpressionBitmap = R"(
Bitmap:
  Width: 4
  Height: 4
  Producers:
    - BitmapExpression:
        Name: E
        Expression: |
          E.Pixel.r = E.X * E.Y;
          E.Pixel.g = E.X + E.Y * 0.5;
          E.Pixel.b = 1 - E.X;
          E.Pixel.a = 1;
)";

void NativeExpression(std::vector<float>& pixels) {
  const float step = 1.0f / Side;
  float* p = pixels.data();
  float y = 0.0f;
  for (int32_t row = 0; row < Side; ++row) {
    float x = 0.0f;
    for (int32_t column = 0; column < Side; ++column, p += 4) {
      p[0] = x * y;
      p[1] = x + y * 0.5f;
      p[2] = 1.0f - x;
      p[3] = 1.0f;
      benchmark::DoNotOptimize(p);
      x += step;
    }
    y += step;
  }
  Upload(pixels);
}

void BM_BitmapExpression(benchmark::State& state) {
  OpenContext();
  TJBitmap* bitmap = BuildBitmap(ExpressionBitmap);
  std::vector<float> pixels(Side * Side * 4);
  double ours = 0, native = 0;
  for (auto _ : state) {
    ours += TimeProduction(bitmap);
    native += Seconds([&pixels] { NativeExpression(pixels); });
  }
  state.counters["ns_per_pixel"] = ours * 1e9 / (Side * Side) / static_cast<double>(state.iterations());
  state.counters["ratio_vs_native"] = ours / native;
  DestroyComponent(bitmap);
}
BENCHMARK(BM_BitmapExpression)->Unit(benchmark::kMillisecond);

// ---- Blur ------------------------------------------------------------------

std::string BlurBitmap(int radius) {
  return "Bitmap: {Width: 4, Height: 4, Producers: [BitmapPixels: {Count: 200}, BitmapBlur: {Radius: " +
         std::to_string(radius) + "}]}";
}

void BM_BitmapBlur(benchmark::State& state) {
  OpenContext();
  TJBitmap* wide = BuildBitmap(BlurBitmap(16));
  TJBitmap* narrow = BuildBitmap(BlurBitmap(1));
  double r16 = 0, r1 = 0;
  for (auto _ : state) {
    r16 += TimeProduction(wide);
    r1 += TimeProduction(narrow);
  }
  state.counters["ratio_r16_vs_r1"] = r16 / r1;
  DestroyComponent(wide);
  DestroyComponent(narrow);
}
BENCHMARK(BM_BitmapBlur)->Unit(benchmark::kMillisecond);

// ---- Cells -----------------------------------------------------------------

// Nearest and second-nearest of 64 points with wrap-around, coloured by
// the nearest distance, then the same upload.
void NativeCells(const std::vector<int32_t>& xs, const std::vector<int32_t>& ys, std::vector<float>& pixels) {
  const int32_t half = Side / 2;
  float* p = pixels.data();
  for (int32_t y = 0; y < Side; ++y)
    for (int32_t x = 0; x < Side; ++x, p += 4) {
      int32_t d1 = 1 << 30, d2 = 1 << 30;
      for (size_t j = 0; j < xs.size(); ++j) {
        int32_t dx = std::abs(x - xs[j]), dy = std::abs(ys[j] - y);
        if (dx > half) dx = Side - dx;
        if (dy > half) dy = Side - dy;
        const int32_t d = dx * dx + dy * dy;
        if (d < d1) {
          d2 = d1;
          d1 = d;
        } else if (d < d2) {
          d2 = d;
        }
      }
      p[0] = p[1] = p[2] = std::sqrt(static_cast<float>(d1)) * (1.0f / Side);
      p[3] = static_cast<float>(d2 & 1);
    }
  Upload(pixels);
}

void BM_BitmapCells(benchmark::State& state) {
  OpenContext();
  TJBitmap* bitmap = BuildBitmap(
      "Bitmap: {Width: 4, Height: 4, Producers: [BitmapCells: {PointCount: 64, CellColoring: 2}]}");
  std::vector<int32_t> xs, ys;
  for (int32_t i = 0; i < 64; ++i) {
    xs.push_back((i * 97) % Side);
    ys.push_back((i * 57 + 13) % Side);
  }
  std::vector<float> pixels(Side * Side * 4);
  double ours = 0, native = 0;
  for (auto _ : state) {
    ours += TimeProduction(bitmap);
    native += Seconds([&] { NativeCells(xs, ys, pixels); });
  }
  state.counters["ratio_vs_native"] = ours / native;
  DestroyComponent(bitmap);
}
BENCHMARK(BM_BitmapCells)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vanu
