// Every bitmap class and property in project text: built, dumped and built
// again to the same block, with every property the text names in the dump
// (values with names by their names, however the text wrote them).
#include <gtest/gtest.h>

#include "tools/tool_test_support.h"

namespace vanu {
namespace {

const char* const EveryBitmapProperty = R"(
Application:
  Content:
    - Bitmap:
        Width: 3
        Height: 1
        Filter: Mipmap
        Producers:
          - BitmapRect: {IgnoreArgument: true, Color: [1, 0, 0.2, 1], Rect: [-1, -0.5, 0.25, 1]}
          - BitmapExpression:
              Name: E
              IgnoreArgument: true
              Expression: "E.Pixel.r = E.X; E.Pixel.g = E.Y;"
          - BitmapPixels: {Count: 33, Channel: 2, Seed: 7}
          - BitmapFromFile: {Data: AAECAwQF, Transparency: AlphaFromData, DataHasAlpha: true}
          - BitmapZoomRotate: {Zoom: -4.5, Rotation: 0.25, ScaleX: 2, ScaleY: 0.5}
          - BitmapBlur: {Radius: 3, Amount: 1.5, Kernel: Gaussian, Direction: Vertical}
          - BitmapCombine: {CombineMode: CombineMultiply, RgbOnly: true}
          - BitmapCells: {CellColoring: SoftDistance, PointPlacement: GridRows, DistanceMetric: 4, Seed: 9, BorderWidth: 0, PointCount: 64}
)";

TEST(BitmapText, EveryClassAndPropertyRoundTrips) {
  const test::Bytes block = test::BuildOrFail(EveryBitmapProperty);
  const std::string dump = test::DumpOrFail(block);
  EXPECT_EQ(test::BuildOrFail(dump), block);
  for (const char* name :
       {"Width: 3", "Filter: Mipmap", "IgnoreArgument", "Rect:", "Expression:", "Count: 33", "Channel: Green", "Data:",
        "Transparency: AlphaFromData", "DataHasAlpha", "Zoom: -4.5", "Rotation: 0.25", "ScaleX: 2", "ScaleY: 0.5",
        "Radius: 3", "Amount: 1.5", "Kernel: Gaussian", "Direction: Vertical", "CombineMode: CombineMultiply", "RgbOnly", "CellColoring: SoftDistance",
        "PointPlacement: GridRows", "DistanceMetric: Rows", "Seed: 9", "BorderWidth: 0", "PointCount: 64"})
    EXPECT_NE(dump.find(name), std::string::npos) << name << " missing from\n" << dump;
}

}  // namespace
}  // namespace vanu
