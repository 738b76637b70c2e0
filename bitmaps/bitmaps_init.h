// Start-up registration of the bitmap classes: the bitmap itself early,
// its producers after the core.
#pragma once

namespace vanu {

// Registers TJBitmap (1).
void InitBitmap();

// Registers TBitmapRect (2), TBitmapZoomRotate (3), TBitmapExpression (4),
// TBitmapFromFile (5), TBitmapBlur (6), TBitmapCombine (8), TBitmapCells (9)
// and TBitmapPixels (11).
void InitBitmapProducers();

}  // namespace vanu
