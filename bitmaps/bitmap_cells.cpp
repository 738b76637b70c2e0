/*
 * Generates a tiling cellular pattern. Feature points are placed using the component's own seed.
 * For every pixel, the nearest and second-nearest point and their distances are measured with
 * wrap-around, and a colouring style turns them into RGBA floats. ProduceOutput runs PlacePoints,
 * MeasureDistances and ColourPixels in that order over one TCellField, which carries the per-pixel
 * distances and point indices plus the largest distances that later normalise grey values. The
 * global random seed holds Seed only while points are placed and is restored afterwards.
 */
#include "bitmaps/bitmap_cells.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bitmaps/bitmap.h"
#include "bitmaps/bitmap_generators.h"
#include "math/random.h"
#include "math/scalar.h"
#include "platform/watchdog.h"

namespace vanu {

// Registers the style selectors as bytes and the numeric settings as integers, on top of the
// inherited producer properties.
void TBitmapCells::DeclareProperties(TJPropertyList& list) {
  TContentProducer::DeclareProperties(list);
  AddProperty(list, "CellColoring", OffsetOf(&CellColoring), pkByte);
  AddProperty(list, "PointPlacement", OffsetOf(&PointPlacement), pkByte);
  AddProperty(list, "DistanceMetric", OffsetOf(&DistanceMetric), pkByte);
  AddProperty(list, "Seed", OffsetOf(&Seed), pkInteger).Default(42);
  AddProperty(list, "BorderWidth", OffsetOf(&BorderWidth), pkInteger).Default(2);
  AddProperty(list, "PointCount", OffsetOf(&PointCount), pkInteger).Default(10);
}

namespace {

struct TCellPoint {
  int32_t X = 0, Y = 0;  // pixel coordinates
  float Red = 0, Green = 0, Blue = 0;
  // Filled by MeasureDistances and used by CellShade to normalise brightness within each cell.
  int32_t Largest = 0;   // largest nearest-distance inside the point's cell
};

// What the distance pass leaves per pixel and overall.
struct TCellField {
  int32_t Width = 0, Height = 0;
  std::vector<TCellPoint> Points;
  std::vector<int32_t> D1, D2;     // nearest and second-nearest distance
  // One byte per index is enough because PlacePoints never makes more than MaxCellPoints (64)
  // points.
  std::vector<uint8_t> I1, I2;     // their points
  // Always equals the maximum of all points' Largest, because it is only raised when some point's
  // Largest is.
  int32_t Largest = 0;             // largest nearest-distance overall (D)
};

// Places the points by PointPlacement and draws their colours.
std::vector<TCellPoint> PlacePoints(uint8_t placement, int32_t pointCount, int32_t w, int32_t h) {
  std::vector<TCellPoint> points;
  int32_t p = pointCount;
  // Grid columns and rows; only used once a point is made, so p >= 1.
  const int32_t k = p > 0 ? static_cast<int32_t>(std::nearbyint(std::sqrt(static_cast<double>(p) + 1.0))) : 1;
  // The loop reads p on every iteration, so Staggered's p = 4 cuts the point count to 4 even when
  // PointCount is larger.
  for (int32_t i = 0; i < p && i < MaxCellPoints; ++i) {
    TCellPoint point;
    switch (placement) {
      case Staggered:
        // Two columns (x = 0 or w/2) and four rows (y = i·h/4): points 0 and 2 lie on the left
        // edge, 1 and 3 in the middle.
        p = 4;
        point.X = ((i % 2) * w) / 2;
        point.Y = (i * h) / 4;
        break;
      case Grid:
        point.X = (i / k) * (w / k);
        point.Y = (i % k) * (h / k);
        break;
      case GridRows:
        // Random x, but y follows the grid rows exactly as in Grid.
        point.X = static_cast<int32_t>(RandomInt(static_cast<uint32_t>(w)));
        point.Y = (i % k) * (h / k);
        break;
      default:
        point.Y = static_cast<int32_t>(RandomInt(static_cast<uint32_t>(h)));
        point.X = static_cast<int32_t>(RandomInt(static_cast<uint32_t>(w)));
        break;
    }
    // Colours are drawn after the position, so with the same seed a change of placement also
    // changes which colour each point gets.
    point.Red = RandomFloat();
    point.Green = RandomFloat();
    point.Blue = RandomFloat();
    points.push_back(point);
  }
  return points;
}

// `below` is 1 when the point lies below the pixel (after wrapping).
inline int32_t CellDistance(uint8_t metric, int32_t dx, int32_t dy, int32_t below) {
  switch (metric) {
    case dmManhattan: return dx + dy;
    case dmDiagonal: return std::abs(dx - dy);
    case dmProduct: return (dx + 2) * (dy + 2);
    // The 2048 factor makes dy dominate for bitmaps up to 2048 wide; `below` then splits the
    // points at the same dy by side.
    case dmRows: return dx + 2048 * dy + 1024 * below;
    default: return dx * dx + dy * dy;  // dmEuclidean
  }
}

// Nearest and second-nearest point of every pixel, wrapping around the
// edges; ties keep the earlier point.
void MeasureDistances(TCellField& f, uint8_t metric, const TJComponent* producer) {
  const int32_t w = f.Width, h = f.Height, halfW = w / 2, halfH = h / 2;
  const int32_t count = static_cast<int32_t>(f.Points.size());
  const TCellPoint* points = f.Points.data();
  size_t index = 0;
  for (int32_t y = 0; y < h; ++y) {
    if (InterruptRequested()) AnswerInterrupt(producer);
    for (int32_t x = 0; x < w; ++x, ++index) {
      // With a single point d2 stays INT_MAX, because the else branch is never reached.
      int32_t d1 = INT_MAX, d2 = INT_MAX, i1 = 0, i2 = 0;
      for (int32_t j = 0; j < count; ++j) {
        int32_t dx = std::abs(x - points[j].X);
        // Wraps horizontally: with w = 256, x = 10 and X = 250, dx is 240, which is over 128 and
        // becomes 16.
        if (dx > halfW) dx = w - dx;
        int32_t dy = std::abs(points[j].Y - y);
        // Taking the short way round vertically puts the point on the other side, hence the flip
        // below.
        int32_t below = points[j].Y < y ? 1 : 0;
        if (dy > halfH) {
          dy = h - dy;
          below ^= 1;
        }
        const int32_t d = CellDistance(metric, dx, dy, below);
        // The strict < keeps the earlier point on a tie. The old nearest becomes second-nearest.
        if (j == 0 || d < d1) {
          d2 = d1;
          i2 = i1;
          d1 = d;
          i1 = j;
        } else if (d < d2) {
          d2 = d;
          i2 = j;
        }
      }
      f.D1[index] = d1;
      f.D2[index] = d2;
      f.I1[index] = static_cast<uint8_t>(i1);
      f.I2[index] = static_cast<uint8_t>(i2);
      // The overall maximum only needs checking when a point's own maximum grows; see
      // TCellField::Largest.
      if (d1 > f.Points[i1].Largest) {
        f.Points[i1].Largest = d1;
        if (d1 > f.Largest) f.Largest = d1;
      }
    }
  }
}

// a / b in floating point; 0 when b is 0.
float Ratio(int32_t a, int32_t b) { return b == 0 ? 0.0f : static_cast<float>(a) / static_cast<float>(b); }

struct TBorders {
  bool First = false;   // a neighbour has another nearest point
  bool Second = false;  // a neighbour has another second-nearest point
};

TBorders FindBorders(const TCellField& f, int32_t x, int32_t y, int32_t t) {
  TBorders b;
  // A width of 0 or less means no borders, so both flags stay false.
  if (t <= 0) return b;
  // Masks wrap the neighbour coordinates, which relies on power-of-two sizes. For example, with
  // height 256, y = 0 and t = 2, (0 - 2) & 255 gives row 254.
  const uint32_t xm = static_cast<uint32_t>(f.Width - 1), ym = static_cast<uint32_t>(f.Height - 1);
  const uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y), ut = static_cast<uint32_t>(t);
  const size_t here = static_cast<size_t>(y) * f.Width + x;
  // The four neighbours lie exactly t pixels up, right, down and left. Pixels between them are not
  // checked.
  const size_t neighbours[4] = {((uy - ut) & ym) * f.Width + ux, uy * f.Width + ((ux + ut) & xm),
                                ((uy + ut) & ym) * f.Width + ux, uy * f.Width + ((ux - ut) & xm)};
  for (size_t n : neighbours) {
    b.First = b.First || f.I1[n] != f.I1[here];
    b.Second = b.Second || f.I2[n] != f.I2[here];
  }
  return b;
}

// The grey value of coloring styles 1 to 5.
float CellValue(const TCellField& f, uint8_t coloring, uint8_t placement, size_t i, TBorders border) {
  const int32_t d1 = f.D1[i], d2 = f.D2[i], largest = f.Largest;
  switch (coloring) {
    case ccCellShade:
      // Dividing by the cell's own Largest makes each cell run from 1 at its point to 0 at its
      // farthest pixel, whatever the cell's size.
      return border.First ? 0.0f : 1.0f - std::sqrt(Ratio(d1, f.Points[f.I1[i]].Largest));
    case ccDistance:
      return std::sqrt(Ratio(d1, largest)) + (border.First ? 0.25f : 0.0f);
    case ccRidges: {
      if (border.First) return 0.0f;
      const float root = std::sqrt(static_cast<float>(largest));
      // Compares the square roots of the stored distances, which for the Euclidean metric are the
      // true distances. The gap is 0 on a cell edge and grows towards the points.
      float v = root == 0.0f ? 0.0f : (std::sqrt(static_cast<float>(d2)) - std::sqrt(static_cast<float>(d1))) / root;
      // Regular placements give larger gaps between the two nearest points, so they are scaled
      // down by √2 or √3.
      if (placement == Grid) v /= 1.414f;
      if (placement == Staggered) v /= 1.732f;
      return v;
    }
    case ccDistanceProduct:
      return largest == 0 ? 0.0f
                          : std::sqrt(static_cast<float>(d1)) * std::sqrt(static_cast<float>(d2)) /
                                static_cast<float>(largest);
    default:  // ccSoftDistance
      if (border.First) return Power(Ratio(d1, largest), 1.5f) + 0.25f;
      return Power(Ratio(d1, largest), border.Second ? 1.8f : 1.5f);
  }
}

void ColourPixels(const TCellField& f, uint8_t coloring, uint8_t placement, int32_t borderWidth, float* out,
                  const TJComponent* producer) {
  // Any style number above SoftDistance falls back to PointColors.
  if (coloring > ccSoftDistance) coloring = ccPointColors;
  size_t i = 0;
  for (int32_t y = 0; y < f.Height; ++y) {
    if (InterruptRequested()) AnswerInterrupt(producer);
    for (int32_t x = 0; x < f.Width; ++x, ++i, out += 4) {
      // Borders are found for every pixel, even in styles that ignore them.
      const TBorders border = FindBorders(f, x, y, borderWidth);
      out[3] = 1.0f;
      if (coloring == ccPointColors) {
        const TCellPoint& p = f.Points[f.I1[i]];
        out[0] = border.First ? 0.0f : p.Red;
        out[1] = border.First ? 0.0f : p.Green;
        out[2] = border.First ? 0.0f : p.Blue;
      } else {
        out[0] = out[1] = out[2] = CellValue(f, coloring, placement, i, border);
      }
    }
  }
}

}  // namespace

void TBitmapCells::ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) {
  TJBitmap* like = BitmapBeingProduced(content, stack);
  if (!like) return;
  TJBitmap* output = CreateLike(like);
  TCellField f;
  f.Width = output->PixelWidth();
  f.Height = output->PixelHeight();
  const size_t n = static_cast<size_t>(f.Width) * f.Height;
  std::vector<float> pixels(n * 4, 0.0f);
  // Seed replaces the global random seed so the pattern depends only on the properties. The old
  // value is put back right after placement.
  const uint32_t saved = RandomSeed.exchange(static_cast<uint32_t>(Seed));
  // PointPlacement values above GridRows are placed as RandomPlacement. ColourPixels still
  // receives the raw value, which matches neither Grid nor Staggered there.
  f.Points = PlacePoints(PointPlacement > GridRows ? uint8_t{RandomPlacement} : PointPlacement, PointCount, f.Width,
                         f.Height);
  RandomSeed = saved;
  // With no points there is nothing to measure. The bitmap stays black with alpha 1.
  if (f.Points.empty()) {
    for (size_t i = 0; i < n; ++i) pixels[i * 4 + 3] = 1.0f;
  } else {
    f.D1.assign(n, 0);
    f.D2.assign(n, 0);
    f.I1.assign(n, 0);
    f.I2.assign(n, 0);
    // Out-of-range metrics measure as squared Euclidean.
    MeasureDistances(f, DistanceMetric > dmRows ? uint8_t{dmEuclidean} : DistanceMetric, this);
    ColourPixels(f, CellColoring, PointPlacement, BorderWidth, pixels.data(), this);
  }
  output->SetPendingPixels(pixels.data(), GL_RGBA, GL_FLOAT);
  output->Bind();
  stack->Add(output);
}

}  // namespace vanu
