// Producers that transform bitmaps already on the production stack: zoom
// and rotate, blur, combine. Each pops its inputs, pushes one output and
// frees what it popped; with too few bitmaps on the stack it does nothing.
// Edges wrap around (sizes are powers of two, so by bit masks): every
// result tiles.
#pragma once

#include <cstdint>

#include "core/content.h"
#include "core/enumeration.h"

namespace vanu {

// Draws the popped bitmap into one of the content's size, repeated across a
// large quad: Zoom 0 shows it once, positive zooms in, negative zooms out
// ((9 - 2 Zoom) / 9 source widths across), turned by Rotation (turns) and
// scaled by ScaleX, ScaleY before the turn.
class TBitmapZoomRotate : public TContentProducer {
 public:
  float Zoom = 0;
  float Rotation = 0;
  float ScaleX = 0;
  float ScaleY = 0;

  void DeclareProperties(TJPropertyList& list) override;
  void ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) override;
};

#define VANU_BLUR_KERNELS(X)                                               \
  X(bkBox, 0, "Box", "equal weights")                                      \
  X(bkTriangle, 1, "Triangle", "weights falling linearly from the centre") \
  X(bkGaussian, 2, "Gaussian", "bell-shaped weights")                      \
  X(bkInverseTriangle, 3, "InverseTriangle", "weights rising linearly from the centre")
VANU_ENUMERATION(TBlurKernel, BlurKernelValues, VANU_BLUR_KERNELS);
#define VANU_BLUR_DIRECTIONS(X)                   \
  X(bdBoth, 0, "BothDirections", "across and up") \
  X(bdVertical, 1, "Vertical", "vertical only")   \
  X(bdHorizontal, 2, "Horizontal", "horizontal only")
VANU_ENUMERATION(TBlurDirection, BlurDirectionValues, VANU_BLUR_DIRECTIONS);

// Separable blur of red, green and blue (alpha becomes 1) with 2 Radius + 1
// weights normalised to sum to Amount. Kernel values above 3 blur as Box;
// Direction values above 2 as Horizontal. A kernel that sums to 0 or to no
// number (a negative Radius, Radius 0 with a triangle or Gaussian kernel)
// gives black. A Radius above the bitmap's larger side counts as that side.
class TBitmapBlur : public TContentProducer {
 public:
  int32_t Radius = 0;
  float Amount = 0;
  uint8_t Kernel = 0;     // TBlurKernel
  uint8_t Direction = 0;  // TBlurDirection

  void DeclareProperties(TJPropertyList& list) override;
  void ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) override;
};

#define VANU_COMBINE_MODES(X)                                     \
  X(CombineAdd, 0, "CombineAdd", "sum, clamped")                  \
  X(CombineSubtract, 1, "CombineSubtract", "difference, clamped") \
  X(CombineMultiply, 2, "CombineMultiply", "product")
VANU_ENUMERATION(TCombineMode, CombineModeValues, VANU_COMBINE_MODES);

// Pops A, then B, and makes a bitmap of the content's size from them:
// Add clamp(a + b), Subtract clamp(a - b), Multiply a * b (clamped by the
// upload); another mode gives B. RgbOnly keeps B's alpha. Inputs of another
// size than the content repeat (or are cut) to fill it.
class TBitmapCombine : public TContentProducer {
 public:
  uint8_t CombineMode = 0;  // TCombineMode
  uint8_t RgbOnly = 0;      // boolean

  void DeclareProperties(TJPropertyList& list) override;
  void ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) override;
};

}  // namespace vanu
