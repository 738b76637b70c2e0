// Producers that create pixels: a rectangle drawn with OpenGL, code run once
// per pixel, random dots and raw pixel data carried in the project. Each
// runs inside a bitmap's refresh (core/content.h), pops what it needs from
// the production stack and pushes one bitmap.
#pragma once

#include <cstdint>

#include "bitmaps/bitmap.h"
#include "core/content.h"
#include "core/enumeration.h"

namespace vanu {

// The bitmap being produced, or null when the producer runs anywhere else
// (in a command list, or in the producer list of a mesh): it then does
// nothing.
TJBitmap* BitmapBeingProduced(TContent* content, TJArrayList<TJComponent>* stack);

// The bitmap on top of the production stack, taken off it (the caller owns
// it then); null, leaving the stack as it is, when the stack is empty or
// its top is not a bitmap.
TJBitmap* PopBitmap(TJArrayList<TJComponent>* stack);

// Base of producers that start from the bitmap on top of the stack, or from
// a blank one when there is none or IgnoreArgument is set.
class TBitmapProducerWithOptionalArgument : public TContentProducer {
 public:
  uint8_t IgnoreArgument = 0;  // boolean

  void DeclareProperties(TJPropertyList& list) override;
  // The popped top bitmap, or null (the stack then stays as it was).
  TJBitmap* OptionalArgument(TJArrayList<TJComponent>* stack) const;
};

// Fills a rectangle of the bitmap (or of the popped one) with a colour.
class TBitmapRect : public TBitmapProducerWithOptionalArgument {
 public:
  TColorF Color{};  // only red, green and blue are drawn; alpha becomes 1
  TRectF Rect{};    // x1, y1, x2, y2 from -1 to 1 across the bitmap

  void DeclareProperties(TJPropertyList& list) override;
  void ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) override;
};

// Runs Expression once per pixel, rows bottom first, with X and Y the
// pixel's position (0 at the left and bottom edges, growing by 1 / width
// and 1 / height as 32-bit floats) and Pixel its colour, which the code
// reads and writes. Starts from the popped bitmap's pixels or from
// transparent black. Values outside 0 to 1 are clamped by the upload.
class TBitmapExpression : public TBitmapProducerWithOptionalArgument {
 public:
  TJComponentList* Expression = nullptr;
  float X = 0;       // not stored
  float Y = 0;       // not stored
  TColorF Pixel{};   // not stored

  void DeclareProperties(TJPropertyList& list) override;
  void ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) override;
};

// A dot producer's Channel.
#define VANU_PIXEL_CHANNELS(X)                    \
  X(pcAllChannels, 0, "AllChannels", "grey dots") \
  X(pcRed, 1, "Red", "red dots")                  \
  X(pcGreen, 2, "Green", "green dots")            \
  X(pcBlue, 3, "Blue", "blue dots")
VANU_ENUMERATION(TPixelChannel, PixelChannelValues, VANU_PIXEL_CHANNELS);

// Count dots per 4096 pixels of area (rounded, halves to even), each at a
// random pixel with a random brightness v from 0.2 to 1: Channel 0 sets red,
// green and blue to v, 1 red, 2 green, 3 blue, and any other value none of
// them; alpha is always v. The game's random sequence is left as it was.
// At most 64 dots per pixel are drawn, so a huge Count cannot stall a game.
class TBitmapPixels : public TContentProducer {
 public:
  int32_t Count = 0;
  uint8_t Channel = 0;  // TPixelChannel
  int32_t Seed = 0;

  void DeclareProperties(TJPropertyList& list) override;
  void ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) override;
};

#define VANU_TRANSPARENCIES(X)                                                   \
  X(NoTransparency, 0, "NoTransparency", "opaque")                               \
  X(BlackIsTransparent, 1, "BlackIsTransparent", "black pixels are transparent") \
  X(AlphaFromData, 2, "AlphaFromData", "alpha as `Data` gives it")
VANU_ENUMERATION(TTransparency, TransparencyValues, VANU_TRANSPARENCIES);

// Raw pixels of the content's size: rows bottom first, red, green, blue and,
// with DataHasAlpha, alpha bytes. Data shorter than that is read as if
// padded with zero bytes. Alpha: BlackIsTransparent makes exactly (0, 0, 0)
// transparent and everything else opaque; AlphaFromData takes the byte after
// blue (the pixel's own alpha with DataHasAlpha, else the next pixel's red,
// and for the last pixel, which has no next one, 255); any other value is
// opaque.
class TBitmapFromFile : public TContentProducer {
 public:
  TJBinary Data{};
  uint8_t Transparency = 0;  // TTransparency
  uint8_t DataHasAlpha = 0;  // boolean

  void DeclareProperties(TJPropertyList& list) override;
  void ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) override;
};

}  // namespace vanu
