/*
 * Provides shared stack helpers and four bitmap producers: a filled rectangle, a per-pixel
 * expression, scattered random dots and a bitmap built from raw project bytes. BitmapBeingProduced
 * and PopBitmap guard each ProduceOutput: nothing happens without a stack and a bitmap as content,
 * and nothing is popped unless the top is a bitmap. Rect and Expression take an input bitmap from
 * the stack unless IgnoreArgument is set; Pixels and FromFile only push. Expression shares X, Y
 * and Pixel with its compiled code, which reads and writes them pixel by pixel.
 */
#include "bitmaps/bitmap_generators.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bitmaps/unit_quad.h"
#include "expr/compile.h"
#include "expr/machine.h"
#include "math/random.h"
#include "platform/watchdog.h"

namespace vanu {

TJBitmap* BitmapBeingProduced(TContent* content, TJArrayList<TJComponent>* stack) {
  // A null stack or a content that is not a bitmap yields null, and callers then return without
  // touching the stack.
  return stack ? dynamic_cast<TJBitmap*>(content) : nullptr;
}

TJBitmap* PopBitmap(TJArrayList<TJComponent>* stack) {
  // Leaves the stack as it is when the top is empty or not a bitmap.
  if (stack->Count == 0 || !dynamic_cast<TJBitmap*>(stack->Last())) return nullptr;
  return static_cast<TJBitmap*>(stack->Pop());
}

void TBitmapProducerWithOptionalArgument::DeclareProperties(TJPropertyList& list) {
  TContentProducer::DeclareProperties(list);
  AddProperty(list, "IgnoreArgument", OffsetOf(&IgnoreArgument), pkBoolean);
}

TJBitmap* TBitmapProducerWithOptionalArgument::OptionalArgument(TJArrayList<TJComponent>* stack) const {
  // With IgnoreArgument set, any bitmap on the stack stays there for a later producer.
  return IgnoreArgument ? nullptr : PopBitmap(stack);
}

// ---- TBitmapRect -------------------------------------------------------------

void TBitmapRect::DeclareProperties(TJPropertyList& list) {
  TBitmapProducerWithOptionalArgument::DeclareProperties(list);
  AddProperty(list, "Color", OffsetOf(&Color), pkColorF).Default(TColorF{0.5f, 0.5f, 0.5f, 1.0f});
  AddProperty(list, "Rect", OffsetOf(&Rect), pkRectF).Default(TRectF{-0.2f, -0.2f, 0.2f, 0.2f});
}

void TBitmapRect::ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) {
  TJBitmap* like = BitmapBeingProduced(content, stack);
  if (!like) return;
  TJBitmap* source = OptionalArgument(stack);
  // With an input, the rectangle is drawn onto that same bitmap, which is then pushed back.
  TJBitmap* target = source ? source : CreateLike(like);
  target->BeginRenderTo();
  if (!source) {
    // Without an input the target starts fully transparent black.
    gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
  } else {
    // The bitmap's own picture as the background.
    gl.Enable(GL_TEXTURE_2D);
    source->Bind();
    gl.PushMatrix();
    gl.Scalef(2.0f, 2.0f, 2.0f);
    DrawUnitQuad();
    gl.PopMatrix();
    gl.Disable(GL_TEXTURE_2D);
  }
  gl.Color3f(Color.r, Color.g, Color.b);
  gl.Begin(GL_QUADS);
  gl.Vertex2f(Rect.Left, Rect.Top);
  gl.Vertex2f(Rect.Left, Rect.Bottom);
  gl.Vertex2f(Rect.Right, Rect.Bottom);
  gl.Vertex2f(Rect.Right, Rect.Top);
  gl.End();
  // Puts the current colour back to white so that later textured drawing is not tinted by Color.
  gl.Color3f(1.0f, 1.0f, 1.0f);
  target->EndRenderTo();
  stack->Add(target);
}

// ---- TBitmapExpression ---------------------------------------------------------

void TBitmapExpression::DeclareProperties(TJPropertyList& list) {
  TBitmapProducerWithOptionalArgument::DeclareProperties(list);
  AddProperty(list, "Expression", OffsetOf(&Expression), pkExpressionCode);
  AddProperty(list, "X", OffsetOf(&X), pkFloat).SetNotStored();
  AddProperty(list, "Y", OffsetOf(&Y), pkFloat).SetNotStored();
  AddProperty(list, "Pixel", OffsetOf(&Pixel), pkColorF).SetNotStored();
}

void TBitmapExpression::ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) {
  TJBitmap* like = BitmapBeingProduced(content, stack);
  if (!like) return;
  TJBitmap* source = OptionalArgument(stack);
  // The output takes the input's size when there is one, otherwise the content's.
  TJBitmap* output = CreateLike(source ? source : like);
  std::vector<float> pixels;
  if (source) {
    pixels = source->ReadPixelsRGBA();
    DestroyComponent(source);
  } else {
    pixels.assign(static_cast<size_t>(output->PixelCount()) * 4, 0.0f);
  }
  // The output uses this same buffer, which the loop below edits in place.
  output->SetPendingPixels(pixels.data(), GL_RGBA, GL_FLOAT);
  const int32_t width = output->PixelWidth(), height = output->PixelHeight();
  const float stepX = 1.0f / static_cast<float>(width);
  const float stepY = 1.0f / static_cast<float>(height);
  // Looked up once: the pixel loop only copies floats and runs the code.
  const TCompiledCode* code = Expression->Count > 0 ? &CompiledCode(Expression) : nullptr;
  float* pixel = pixels.data();
  // X and Y run from 0 in steps of 1/width and 1/height, so they never reach 1.
  Y = 0.0f;
  for (int32_t row = 0; row < height; ++row) {
    if (InterruptRequested()) AnswerInterrupt(this);
    X = 0.0f;
    for (int32_t column = 0; column < width; ++column, pixel += 4) {
      // Pixel is copied in before the code runs and copied back after, so the code sees and
      // changes one pixel at a time.
      std::memcpy(&Pixel, pixel, sizeof Pixel);
      if (code) ExecuteCompiledCode(*code);
      std::memcpy(pixel, &Pixel, sizeof Pixel);
      X += stepX;
    }
    Y += stepY;
  }
  output->Bind();
  stack->Add(output);
}

// ---- TBitmapPixels -------------------------------------------------------------

void TBitmapPixels::DeclareProperties(TJPropertyList& list) {
  TContentProducer::DeclareProperties(list);
  AddProperty(list, "Count", OffsetOf(&Count), pkInteger).Default(10);
  AddProperty(list, "Channel", OffsetOf(&Channel), pkByte);
  AddProperty(list, "Seed", OffsetOf(&Seed), pkInteger).Default(42);
}

void TBitmapPixels::ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) {
  TJBitmap* like = BitmapBeingProduced(content, stack);
  if (!like) return;
  TJBitmap* output = CreateLike(like);
  const int32_t n = output->PixelCount();
  std::vector<float> pixels(static_cast<size_t>(n) * 4, 0.0f);
  const uint32_t saved = RandomSeed.exchange(static_cast<uint32_t>(Seed));
  // The number of dots scales with area: Count dots per 4096 pixels, so 256 × 256 with Count 10
  // gives 160. It is clamped to between 0 and 64 per pixel.
  const double wanted = std::nearbyint(static_cast<double>(n) / 4096.0 * Count);
  const double dots = std::clamp(wanted, 0.0, 64.0 * n);
  for (int64_t i = 0; i < static_cast<int64_t>(dots); ++i) {
    // A pixel may be picked again; the later dot then replaces the earlier one.
    float* pixel = &pixels[static_cast<size_t>(RandomInt(static_cast<uint32_t>(n))) * 4];
    const float v = 0.2f + 0.8f * RandomFloat();
    if (Channel == pcAllChannels) pixel[0] = pixel[1] = pixel[2] = v;
    // Other Channel values set only alpha, leaving the colour black.
    if (Channel >= pcRed && Channel <= pcBlue) pixel[Channel - pcRed] = v;
    pixel[3] = v;
  }
  // Restores the global random seed, as in the cells producer.
  RandomSeed = saved;
  output->SetPendingPixels(pixels.data(), GL_RGBA, GL_FLOAT);
  output->Bind();
  stack->Add(output);
}

// ---- TBitmapFromFile -----------------------------------------------------------

void TBitmapFromFile::DeclareProperties(TJPropertyList& list) {
  TContentProducer::DeclareProperties(list);
  AddProperty(list, "Data", OffsetOf(&Data), pkBinary);
  AddProperty(list, "Transparency", OffsetOf(&Transparency), pkByte);
  AddProperty(list, "DataHasAlpha", OffsetOf(&DataHasAlpha), pkBoolean);
}

void TBitmapFromFile::ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) {
  TJBitmap* like = BitmapBeingProduced(content, stack);
  if (!like) return;
  TJBitmap* output = CreateLike(like);
  const size_t n = static_cast<size_t>(output->PixelCount());
  const size_t stride = DataHasAlpha ? 4 : 3;
  // The data of exactly n pixels: the project's bytes, padded with zeros
  // when it holds fewer.
  const size_t available = Data.Data ? static_cast<size_t>(std::max(Data.Size, 0)) : 0;
  std::vector<uint8_t> padded;
  const uint8_t* data = Data.Data;
  // Short data is copied into a zero-filled buffer of exactly n pixels, so every pixel below has
  // all its bytes.
  if (available < n * stride) {
    padded.assign(n * stride, 0);
    if (available) std::memcpy(padded.data(), Data.Data, available);
    data = padded.data();
  }
  std::vector<uint8_t> rgba;
  if (Transparency == NoTransparency && !DataHasAlpha) {
    // Three bytes per pixel with no transparency can be uploaded as they stand.
    output->SetPendingPixels(data, GL_RGB, GL_UNSIGNED_BYTE);
  } else {
    rgba.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* in = data + i * stride;
      uint8_t* out = &rgba[i * 4];
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      uint8_t alpha = 255;
      if (Transparency == BlackIsTransparent) {
        // Only pure black (all three bytes 0) becomes transparent.
        alpha = (in[0] | in[1] | in[2]) ? 255 : 0;
      } else if (Transparency == AlphaFromData && (DataHasAlpha || i + 1 < n)) {
        alpha = in[3];
      }
      out[3] = alpha;
    }
    output->SetPendingPixels(rgba.data(), GL_RGBA, GL_UNSIGNED_BYTE);
  }
  output->Bind();
  stack->Add(output);
}

}  // namespace vanu
