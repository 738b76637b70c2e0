// The cellular-pattern generator: up to 64 feature points, each pixel
// coloured from its distances to the nearest and second-nearest point,
// with optional borders between cells. Distances wrap around the edges, so
// the pattern tiles.
#pragma once

#include <cstdint>

#include "core/content.h"

namespace vanu {

enum TPointPlacement : uint8_t { RandomPlacement = 0, Staggered = 1, Grid = 2, GridRows = 3 };

// Never pops anything; pushes a bitmap of the content's size.
// CellColoring (0 to 5) picks how distances become colour: 0 each cell in
// its point's random colour, black on borders; 1 to 5 grey values (see
// docs/project-format.md). DistanceMetric: 0 squared Euclidean, 1 Manhattan,
// 2 |dx - dy|, 3 (dx + 2)(dy + 2), 4 rows (dx + 2048 dy + 1024 below).
// Out-of-range CellColoring, PointPlacement and DistanceMetric values act
// as 0. PointCount 0 or less gives an opaque black bitmap; at most 64 points
// are made (Staggered always makes 4). A ratio whose divisor is a distance
// of 0 counts as 0. The game's random sequence is left as it was.
class TBitmapCells : public TContentProducer {
 public:
  uint8_t CellColoring = 0;
  uint8_t PointPlacement = 0;  // TPointPlacement
  uint8_t DistanceMetric = 0;
  int32_t Seed = 0;
  int32_t BorderWidth = 0;     // pixels; 0 or less: no borders
  int32_t PointCount = 0;

  void DeclareProperties(TJPropertyList& list) override;
  void ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) override;
};

inline constexpr int32_t MaxCellPoints = 64;

}  // namespace vanu
