/*
 * Implements three stack producers. ZoomRotate draws the popped bitmap onto a repeating, scaled
 * and turned quad in a render target. Blur reads RGB floats, builds a normalised one-dimensional
 * kernel and runs one or two separable passes on the CPU. Combine reads two RGBA bitmaps and mixes
 * them per component. Each producer checks for the bitmap being produced and for its inputs before
 * popping, frees what it popped and pushes one output. Blur and Combine wrap coordinates with bit
 * masks.
 */
#include "bitmaps/bitmap_filters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bitmaps/bitmap.h"
#include "bitmaps/bitmap_generators.h"
#include "math/scalar.h"
#include "platform/watchdog.h"

namespace vanu {

// ---- TBitmapZoomRotate ---------------------------------------------------------

void TBitmapZoomRotate::DeclareProperties(TJPropertyList& list) {
  TContentProducer::DeclareProperties(list);
  // Rotation is in turns, multiplied by 360 below.
  AddProperty(list, "Zoom", OffsetOf(&Zoom), pkFloat);
  AddProperty(list, "Rotation", OffsetOf(&Rotation), pkFloat);
  AddProperty(list, "ScaleX", OffsetOf(&ScaleX), pkFloat).Default(1.0f);
  AddProperty(list, "ScaleY", OffsetOf(&ScaleY), pkFloat).Default(1.0f);
}

void TBitmapZoomRotate::ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) {
  TJBitmap* like = BitmapBeingProduced(content, stack);
  if (!like) return;
  TJBitmap* source = PopBitmap(stack);
  if (!source) return;
  TJBitmap* output = CreateLike(like);
  output->BeginRenderTo();
  source->Bind();
  // The quad reaches far past the bitmap: the source must repeat.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  const float a = Zoom;
  // Rotatef is issued before Scalef, so vertices are scaled first and turned second.
  if (Rotation != 0.0f) gl.Rotatef(Rotation * 360.0f, 0.0f, 0.0f, 1.0f);
  gl.Enable(GL_TEXTURE_2D);
  gl.Scalef(ScaleX, ScaleY, 1.0f);
  gl.Begin(GL_QUADS);
  // The quad spans 18 units with 9 - 2a texture widths across it. For a = 0 that is one source
  // width per 2 units, so one copy across the bitmap; a = 1 gives 7/9 of a width there, which is a
  // zoom in.
  gl.TexCoord2f(a, a);
  gl.Vertex2f(-9.0f, -9.0f);
  gl.TexCoord2f(a, 9.0f - a);
  gl.Vertex2f(-9.0f, 9.0f);
  gl.TexCoord2f(9.0f - a, 9.0f - a);
  gl.Vertex2f(9.0f, 9.0f);
  gl.TexCoord2f(9.0f - a, a);
  gl.Vertex2f(9.0f, -9.0f);
  gl.End();
  // The texture is only needed until the quad has been drawn, so it is freed before the target is
  // finished.
  DestroyComponent(source);
  output->EndRenderTo();
  stack->Add(output);
}

// ---- TBitmapBlur ---------------------------------------------------------------

void TBitmapBlur::DeclareProperties(TJPropertyList& list) {
  TContentProducer::DeclareProperties(list);
  AddProperty(list, "Radius", OffsetOf(&Radius), pkInteger);
  AddProperty(list, "Amount", OffsetOf(&Amount), pkFloat).Default(1.0f);
  AddProperty(list, "Kernel", OffsetOf(&Kernel), pkByte);
  AddProperty(list, "Direction", OffsetOf(&Direction), pkByte);
}

namespace {

// Weights for i = -r .. r, already divided by sum / amount; all zero when
// the weights sum to 0 or to no number.
std::vector<float> BlurKernel(uint8_t kernel, int32_t r, float amount) {
  // Holds 2r + 1 weights; ProduceOutput only calls this with r >= 0.
  std::vector<float> weights(static_cast<size_t>(2 * r + 1));
  float sum = 0.0f;
  for (int32_t i = -r; i <= r; ++i) {
    const float fi = static_cast<float>(i);
    const float fr = static_cast<float>(r);
    float w = 1.0f;
    if (kernel == bkTriangle) w = fr - std::fabs(fi);
    // r = 0 gives 0/0 for the centre weight, so the sum is no number and the kernel becomes all
    // zeros.
    if (kernel == bkGaussian) w = Power(2.71f, -(fi * fi) / (0.2f * fr * fr));
    if (kernel == bkInverseTriangle) w = std::fabs(fi);
    weights[i + r] = w;
    sum += w;
  }
  // Dividing by sum / amount is the same as multiplying by amount / sum. For example, a triangle
  // with r = 2 has weights 0, 1, 2, 1, 0 and sum 4, which with Amount 1 become 0, .25, .5, .25, 0.
  const float divisor = sum / amount;
  const bool usable = sum != 0.0f && std::isfinite(sum);
  for (float& w : weights) w = usable ? w / divisor : 0.0f;
  return weights;
}

// One pass over RGB pixels: dst(x, y) = sum over k of src at (x, y) moved by
// k - r along the pass, times weight k. `step` is 1 for a horizontal pass,
// the width for a vertical one; coordinates wrap by masks.
void BlurPass(const float* src, float* dst, int32_t width, int32_t height, const std::vector<float>& weights,
              bool vertical, const TJComponent* producer) {
  const int32_t r = static_cast<int32_t>(weights.size() / 2);
  const int32_t xMask = width - 1, yMask = height - 1;
  const float* w = weights.data();
  const int32_t taps = static_cast<int32_t>(weights.size());
  for (int32_t y = 0; y < height; ++y) {
    // A wide kernel over a large bitmap runs for seconds: a stop is
    // answered row by row.
    if (InterruptRequested()) AnswerInterrupt(producer);
    for (int32_t x = 0; x < width; ++x) {
      float red = 0.0f, green = 0.0f, blue = 0.0f;
      for (int32_t k = 0; k < taps; ++k) {
        // A negative offset wraps through the mask: with width 256, x = 0 and offset -2 gives 254.
        const int32_t sx = vertical ? x : (x + k - r) & xMask;
        const int32_t sy = vertical ? (y + k - r) & yMask : y;
        // Pixels are packed three floats each, with no alpha.
        const float* s = src + (static_cast<size_t>(sy) * width + sx) * 3;
        red += s[0] * w[k];
        green += s[1] * w[k];
        blue += s[2] * w[k];
      }
      float* d = dst + (static_cast<size_t>(y) * width + x) * 3;
      d[0] = red;
      d[1] = green;
      d[2] = blue;
    }
  }
}

}  // namespace

void TBitmapBlur::ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) {
  if (!BitmapBeingProduced(content, stack)) return;
  TJBitmap* source = PopBitmap(stack);
  if (!source) return;
  TJBitmap* output = CreateLike(source);
  std::vector<float> src = source->ReadPixelsRGB();
  // Only the copied pixels are needed from here on.
  DestroyComponent(source);
  std::vector<float> dst(src.size(), 0.0f);
  // The output takes its pixels from dst. With a negative radius no pass runs and it stays black.
  output->SetPendingPixels(dst.data(), GL_RGB, GL_FLOAT);
  const int32_t width = output->PixelWidth(), height = output->PixelHeight();
  // A negative radius has no weights at all: the kernel sums to 0.
  const int32_t r = std::min(Radius, std::max(width, height));
  if (r >= 0) {
    const std::vector<float> weights = BlurKernel(Kernel, r, Amount);
    if (Direction == bdBoth) {
      // The vertical pass goes first. After the swap, src holds its result for the horizontal
      // pass.
      BlurPass(src.data(), dst.data(), width, height, weights, true, this);
      src.swap(dst);
      // The swap moved the buffers, so the output is pointed at the buffer the second pass writes.
      output->SetPendingPixels(dst.data(), GL_RGB, GL_FLOAT);
    }
    // Direction values other than bdVertical, including out-of-range ones, run this pass
    // horizontally.
    BlurPass(src.data(), dst.data(), width, height, weights, Direction == bdVertical, this);
  }
  output->Bind();
  stack->Add(output);
}

// ---- TBitmapCombine ------------------------------------------------------------

void TBitmapCombine::DeclareProperties(TJPropertyList& list) {
  TContentProducer::DeclareProperties(list);
  AddProperty(list, "CombineMode", OffsetOf(&CombineMode), pkByte);
  AddProperty(list, "RgbOnly", OffsetOf(&RgbOnly), pkBoolean);
}

namespace {

float CombineComponent(uint8_t mode, float a, float b) {
  switch (mode) {
    // Add and Subtract clamp to [0, 1]; Multiply and the default leave the value as computed.
    case CombineAdd: return Clamp(a + b, 0.0f, 1.0f);
    case CombineSubtract: return Clamp(a - b, 0.0f, 1.0f);
    case CombineMultiply: return a * b;
    default: return b;
  }
}

// Index of the pixel of a w x h bitmap at (x, y) of a larger or smaller
// one, repeating the bitmap.
size_t WrappedPixel(const TJBitmap* b, int32_t x, int32_t y) {
  const int32_t w = b->PixelWidth(), h = b->PixelHeight();
  // Masks by width - 1 and height - 1, so the input repeats only when its sides are powers of two.
  return (static_cast<size_t>(y & (h - 1)) * w + (x & (w - 1))) * 4;
}

}  // namespace

void TBitmapCombine::ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) {
  TJBitmap* like = BitmapBeingProduced(content, stack);
  // Checks that the second bitmap is there before popping, so a missing B leaves the stack
  // untouched.
  if (!like || stack->Count < 2 || !dynamic_cast<TJBitmap*>(stack->Get(stack->Count - 2))) return;
  // The top of the stack is A, the one below it B.
  TJBitmap* first = PopBitmap(stack);
  if (!first) return;
  TJBitmap* second = PopBitmap(stack);
  TJBitmap* output = CreateLike(like);
  const std::vector<float> a = first->ReadPixelsRGBA();
  const std::vector<float> b = second->ReadPixelsRGBA();
  const int32_t width = output->PixelWidth(), height = output->PixelHeight();
  const int32_t components = RgbOnly ? 3 : 4;
  std::vector<float> result(static_cast<size_t>(width) * height * 4);
  float* out = result.data();
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x, out += 4) {
      const float* pa = &a[WrappedPixel(first, x, y)];
      const float* pb = &b[WrappedPixel(second, x, y)];
      // Alpha starts as B's. When RgbOnly is off, the loop below overwrites it with the combined
      // alpha.
      out[3] = pb[3];
      for (int32_t c = 0; c < components; ++c) out[c] = CombineComponent(CombineMode, pa[c], pb[c]);
    }
  }
  output->SetPendingPixels(result.data(), GL_RGBA, GL_FLOAT);
  output->Bind();
  // Both inputs are freed only after their pixels have been read and the result uploaded.
  DestroyComponent(first);
  DestroyComponent(second);
  stack->Add(output);
}

}  // namespace vanu
