/*
 * Registers TJBitmap and the eight bitmap producer classes, each under its own TClassId, in two
 * calls that start-up makes separately. TBitmapRect, TBitmapExpression, TBitmapFromFile and
 * TBitmapPixels come from bitmap_generators.h; the other four come from the other included bitmap
 * headers.
 */
#include "bitmaps/bitmaps_init.h"

#include "bitmaps/bitmap.h"
#include "bitmaps/bitmap_cells.h"
#include "bitmaps/bitmap_filters.h"
#include "bitmaps/bitmap_generators.h"
#include "core/registry.h"

namespace vanu {

void InitBitmap() { RegisterComponentClass<TJBitmap>(TClassId::Bitmap); }

void InitBitmapProducers() {
  RegisterComponentClass<TBitmapRect>(TClassId::BitmapRect);
  RegisterComponentClass<TBitmapZoomRotate>(TClassId::BitmapZoomRotate);
  RegisterComponentClass<TBitmapExpression>(TClassId::BitmapExpression);
  RegisterComponentClass<TBitmapFromFile>(TClassId::BitmapFromFile);
  RegisterComponentClass<TBitmapBlur>(TClassId::BitmapBlur);
  RegisterComponentClass<TBitmapCombine>(TClassId::BitmapCombine);
  RegisterComponentClass<TBitmapCells>(TClassId::BitmapCells);
  RegisterComponentClass<TBitmapPixels>(TClassId::BitmapPixels);
}

}  // namespace vanu
