// The cellular-pattern generator: up to 64 feature points, each pixel
// coloured from its distances to the nearest and second-nearest point,
// with optional borders between cells. Distances wrap around the edges, so
// the pattern tiles.
#pragma once

#include <cstdint>

#include "core/content.h"
#include "core/enumeration.h"

namespace vanu {

#define VANU_CELL_COLORINGS(X)                                                                     \
  X(ccPointColors, 0, "PointColors", "each cell in a random colour of its own, borders black")     \
  X(ccCellShade, 1, "CellShade", "bright at each point, dark at the far edge of its cell")         \
  X(ccDistance, 2, "Distance", "dark at the points, brighter with distance; borders brighter")     \
  X(ccRidges, 3, "Ridges", "dark along the cell edges, bright between them")                       \
  X(ccDistanceProduct, 4, "DistanceProduct", "the distances to the nearest two points multiplied") \
  X(ccSoftDistance, 5, "SoftDistance", "like `Distance`, with a softer ramp")
VANU_ENUMERATION(TCellColoring, CellColoringValues, VANU_CELL_COLORINGS);
#define VANU_POINT_PLACEMENTS(X)                                     \
  X(RandomPlacement, 0, "RandomPlacement", "points anywhere")        \
  X(Staggered, 1, "Staggered", "four points in a staggered pattern") \
  X(Grid, 2, "Grid", "points on a square grid")                      \
  X(GridRows, 3, "GridRows", "points on the rows of a grid, at random across")
VANU_ENUMERATION(TPointPlacement, PointPlacementValues, VANU_POINT_PLACEMENTS);
#define VANU_DISTANCE_METRICS(X)                                        \
  X(dmEuclidean, 0, "Euclidean", "straight-line distance: round cells") \
  X(dmManhattan, 1, "Manhattan", "dx + dy: diamond cells")              \
  X(dmDiagonal, 2, "Diagonal", "|dx − dy|: diagonal stripes")           \
  X(dmProduct, 3, "Product", "(dx + 2)(dy + 2): star-shaped cells")     \
  X(dmRows, 4, "Rows", "y dominates: horizontal bands")
VANU_ENUMERATION(TDistanceMetric, DistanceMetricValues, VANU_DISTANCE_METRICS);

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
  uint8_t CellColoring = 0;    // TCellColoring
  uint8_t PointPlacement = 0;  // TPointPlacement
  uint8_t DistanceMetric = 0;  // TDistanceMetric
  int32_t Seed = 0;
  int32_t BorderWidth = 0;     // pixels; 0 or less: no borders
  int32_t PointCount = 0;

  void DeclareProperties(TJPropertyList& list) override;
  void ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) override;
};

inline constexpr int32_t MaxCellPoints = 64;

}  // namespace vanu
