// The generators and filters, read back from OpenGL.
#include <set>
#include <tuple>

#include "bitmap_fixture.h"
#include "math/random.h"

namespace vanu::test {
namespace {

// Encodes bytes as Base64 text so raw pixel bytes can be written into a BitmapFromFile Data
// property. Each group of three bytes becomes four digits, and a short final group is padded with
// '=': the six bytes used for two RGB pixels give eight digits with no padding.
std::string Base64(const std::vector<uint8_t>& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // A missing second or third byte counts as zero; the '=' checks below keep those zeros out of
    // the text.
    const uint32_t n = (bytes[i] << 16) | ((i + 1 < bytes.size() ? bytes[i + 1] : 0) << 8) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[n & 63] : '=';
  }
  return out;
}

// Collects each pixel's RGB triple and ignores alpha, so the set's size is the number of different
// colours, such as one per cell, plus black borders.
std::set<std::tuple<float, float, float>> DistinctColours(const TPixels& p) {
  std::set<std::tuple<float, float, float>> colours;
  for (size_t i = 0; i < p.Rgba.size(); i += 4) colours.insert({p.Rgba[i], p.Rgba[i + 1], p.Rgba[i + 2]});
  return colours;
}

TEST_F(BitmapGLTest, RectDefaultsGiveTheGreyMiddleFifth) {
  const TPixels p = Produce("Bitmap: {Producers: [BitmapRect: {}]}");
  // -0.2 .. 0.2 of 64 pixels covers pixel centres 26.5 .. 37.5.
  for (int32_t i = 0; i < 64; ++i) {
    // Columns and rows 26 to 37 are twelve pixels, so the lit square is 12 x 12 = 144 pixels.
    const bool inside = i >= 26 && i <= 37;
    // The default grey comes back as the byte 128, not exactly 0.5.
    const float grey = inside ? 128.0f / 255.0f : 0.0f;
    ExpectPixel(p, i, 32, grey, grey, grey, inside ? 1.0f : 0.0f);
    ExpectPixel(p, 32, i, grey, grey, grey, inside ? 1.0f : 0.0f);
  }
  EXPECT_EQ(p.Lit(), 12 * 12);
}

// With a bitmap under it the rectangle is drawn over that bitmap's picture;
// with IgnoreArgument that bitmap stays on the stack, under the new one.
TEST_F(BitmapGLTest, RectDrawsOverItsArgumentUnlessIgnored) {
  // The second rectangle gets the first bitmap as its argument and draws on top of it, so the red
  // lower-left and blue upper-right quarters both stay.
  const TPixels over = Produce(R"(
Bitmap:
  Producers:
    - BitmapRect: {Color: [1, 0, 0, 1], Rect: [-1, -1, 0, 0]}
    - BitmapRect: {Color: [0, 0, 1, 1], Rect: [0, 0, 1, 1]}
)");
  ExpectPixel(over, 10, 10, 1, 0, 0, 1);
  ExpectPixel(over, 50, 50, 0, 0, 1, 1);
  // Here the blue rectangle starts from a blank bitmap and the red one stays below it on the
  // stack. Combine mode 0 adds the two (see CombineModes), and each colour plus transparent black
  // is unchanged.
  const TPixels ignored = Produce(R"(
Bitmap:
  Producers:
    - BitmapRect: {Color: [1, 0, 0, 1], Rect: [-1, -1, 0, 0]}
    - BitmapRect: {Color: [0, 0, 1, 1], Rect: [0, 0, 1, 1], IgnoreArgument: true}
    - BitmapCombine: {CombineMode: 0}
)");
  ExpectPixel(ignored, 10, 10, 1, 0, 0, 1);
  ExpectPixel(ignored, 50, 50, 0, 0, 1, 1);
}

TEST_F(BitmapGLTest, ExpressionSeesEachPixelsPosition) {
  // Red marks X = 0, green Y = 0, blue the top-right pixel's X + Y.
  const TPixels p = Produce(R"(
Bitmap:
  Producers:
    - BitmapExpression:
        Name: E
        Expression: |
          E.Pixel.r = E.X == 0;
          E.Pixel.g = E.Y == 0;
          E.Pixel.b = (E.X + E.Y) / 2;
          E.Pixel.a = 1;
)");
  // Red and green must be exactly 0 or 1, which shows X and Y are exactly 0 at the first column
  // and row.
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      ASSERT_EQ(p.At(x, y)[0], x == 0 ? 1.0f : 0.0f) << x << "," << y;
      ASSERT_EQ(p.At(x, y)[1], y == 0 ? 1.0f : 0.0f) << x << "," << y;
    }
  // X and Y run from 0 in steps of 1/64 here, so at pixel (63, 63) the blue is (63/64 + 63/64) / 2
  // = 63/64.
  EXPECT_NEAR(p.At(63, 63)[2], 63.0f / 64.0f, ByteStep);
}

TEST_F(BitmapGLTest, ExpressionStartsFromItsArgument) {
  const TPixels p = Produce(R"(
Bitmap:
  Producers:
    - BitmapRect: {Color: [1, 1, 1, 1]}
    - BitmapExpression: {Name: E, Expression: "E.Pixel.g = 0; E.Pixel.a = 1;"}
)");
  // Red and blue come from the white square and green is zeroed, giving magenta; outside the
  // square only the alpha the expression sets is non-zero.
  ExpectPixel(p, 32, 32, 1, 0, 1, 1);
  ExpectPixel(p, 0, 0, 0, 0, 0, 1);
}

// The default 64 x 64 bitmap is 4096 pixels and gets 10 dots. Sizes 3 x 3 give 128 x 128 = 16384
// pixels, four times as many, so 40 dots. A zero or negative Count places none.
TEST_F(BitmapGLTest, PixelsPlaceCountDotsPer4096Pixels) {
  struct TCase {
    const char* Text;
    int32_t Dots;
  };
  const TCase cases[] = {
      {"Bitmap: {Producers: [BitmapPixels: {}]}", 10},
      {"Bitmap: {Width: 3, Height: 3, Producers: [BitmapPixels: {}]}", 40},
      {"Bitmap: {Producers: [BitmapPixels: {Count: 0}]}", 0},
      {"Bitmap: {Producers: [BitmapPixels: {Count: -5}]}", 0},
  };
  // A known seed before production and the same seed after it shows that production gives the
  // global random sequence back.
  RandomSeed = 1234;
  for (const TCase& c : cases) {
    const TPixels p = Produce(c.Text);
    EXPECT_EQ(p.Lit(), c.Dots) << c.Text;
  }
  EXPECT_EQ(RandomSeed, 1234u) << "producing dots moved the game's random sequence";
}

TEST_F(BitmapGLTest, PixelsChannelChoosesTheColour) {
  // Both bitmaps start from the same seed, so their dots fall on the same pixels and the grey
  // bitmap can be checked where the red one is lit.
  const TPixels red = Produce("Bitmap: {Producers: [BitmapPixels: {Channel: 1, Count: 400}]}");
  const TPixels grey = Produce("Bitmap: {Producers: [BitmapPixels: {Channel: 0, Count: 400}]}");
  int32_t checked = 0;
  // Only lit pixels are checked. A red dot has its red equal to its alpha and no green, and alpha
  // is at least 0.2, within one byte step.
  for (size_t i = 0; i < red.Rgba.size(); i += 4) {
    if (red.Rgba[i + 3] == 0) continue;
    ++checked;
    EXPECT_EQ(red.Rgba[i], red.Rgba[i + 3]);
    EXPECT_EQ(red.Rgba[i + 1], 0.0f);
    EXPECT_EQ(grey.Rgba[i + 1], grey.Rgba[i + 3]);  // same seed: same dots
    EXPECT_GE(red.Rgba[i + 3], 0.2f - ByteStep);
  }
  // Some of the 400 dots may land on the same pixel, so only more than 300 distinct lit pixels are
  // required.
  EXPECT_GT(checked, 300);
}

// Width 0 and Height 0 give a 16 x 16 bitmap. The data holds pixel 0 as (0, 0, 0) and pixel 1 as
// (0, 0, 1), with blue one byte step; every later pixel is zero padding.
TEST_F(BitmapGLTest, FromFileTransparency) {
  // Two pixels given, the rest padded with zero bytes.
  const std::string two = Base64({0, 0, 0, 0, 0, 1});
  struct TCase {
    std::string Text;
    float Alpha0, Alpha1, Alpha2;
  };
  const TCase cases[] = {
      {"Transparency: 0", 1, 1, 1},
      {"Transparency: 1", 0, 1, 0},  // exactly (0, 0, 0) is transparent
      {"Transparency: 7", 1, 1, 1},
  };
  // Transparency 1 clears alpha only on exact black, so pixel 1, one blue step away, stays opaque.
  // Transparency 0 and the unknown value 7 leave all pixels opaque.
  for (const TCase& c : cases) {
    const TPixels p = Produce("Bitmap: {Width: 0, Height: 0, Producers: [BitmapFromFile: {Data: " + two + ", " +
                              c.Text + "}]}");
    ExpectPixel(p, 0, 0, 0, 0, 0, c.Alpha0);
    ExpectPixel(p, 1, 0, 0, 0, ByteStep, c.Alpha1);
    ExpectPixel(p, 2, 0, 0, 0, 0, c.Alpha2);
    ExpectPixel(p, 15, 15, 0, 0, 0, c.Alpha2);
  }
}

TEST_F(BitmapGLTest, FromFileAlphaFromData) {
  std::vector<uint8_t> rgba(16 * 16 * 4);
  // Byte i holds i * 7 modulo 256, so alphas vary: pixel 17's alpha byte is index 71, 497 modulo
  // 256 = 241.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7);
  const TPixels own = Produce("Bitmap: {Width: 0, Height: 0, Producers: [BitmapFromFile: {Data: " + Base64(rgba) +
                              ", Transparency: 2, DataHasAlpha: true}]}");
  // With DataHasAlpha and Transparency 2, each pixel's alpha is its own fourth byte.
  for (int32_t i : {0, 17, 255}) EXPECT_NEAR(own.Rgba[i * 4 + 3], rgba[i * 4 + 3] / 255.0f, 1e-6f) << i;

  // Without an alpha byte each pixel takes the next one's red; the last
  // pixel has no next one and is opaque.
  std::vector<uint8_t> rgb(16 * 16 * 3);
  // Byte i holds i * 5 modulo 256: pixel 100 reads the next pixel's red at index 303, 1515 modulo
  // 256 = 235, so its alpha is 235 / 255.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 5);
  const TPixels next = Produce("Bitmap: {Width: 0, Height: 0, Producers: [BitmapFromFile: {Data: " + Base64(rgb) +
                               ", Transparency: 2}]}");
  for (int32_t i : {0, 100, 254}) EXPECT_NEAR(next.Rgba[i * 4 + 3], rgb[(i + 1) * 3] / 255.0f, 1e-6f) << i;
  // The last of the 256 pixels has no next pixel and comes out fully opaque.
  EXPECT_EQ(next.Rgba[255 * 4 + 3], 1.0f);
}

TEST_F(BitmapGLTest, ZoomRotate) {
  // The source: the left half red, the right half blue.
  const std::string source = R"(
    - BitmapRect: {Color: [1, 0, 0, 1], Rect: [-1, -1, 0, 1]}
    - BitmapRect: {Color: [0, 0, 1, 1], Rect: [0, -1, 1, 1]})";
  // The default zoom and rotation copy the source unchanged.
  const TPixels same = Produce("Bitmap:\n  Producers:" + source + "\n    - BitmapZoomRotate: {}\n");
  ExpectPixel(same, 8, 32, 1, 0, 0, 1);
  ExpectPixel(same, 56, 32, 0, 0, 1, 1);
  // Shown twice across, centred on the source's centre: blue, red, blue,
  // red in the four quarters.
  const TPixels twice = Produce("Bitmap:\n  Producers:" + source + "\n    - BitmapZoomRotate: {Zoom: -4.5}\n");
  // Quarters 0 and 2 (x = 8, 40) must be blue and quarters 1 and 3 (x = 24, 56) red.
  for (int32_t quarter = 0; quarter < 4; ++quarter)
    ExpectPixel(twice, quarter * 16 + 8, 32, quarter % 2 ? 1 : 0, 0, quarter % 2 ? 0 : 1, 1);
  // A quarter turn puts red at the bottom.
  const TPixels turned = Produce("Bitmap:\n  Producers:" + source +
                                 "\n    - BitmapZoomRotate: {Rotation: 0.25}\n");
  // Row 8 lies below the centre row 32 and row 56 above it, so red moves from the left side to row
  // 8.
  ExpectPixel(turned, 32, 8, 1, 0, 0, 1);
  ExpectPixel(turned, 32, 56, 0, 0, 1, 1);
}

// One white pixel at (0, 8) of a black 16 x 16 bitmap.
const char* const OneWhitePixel = R"(
    - BitmapExpression:
        Name: Dot
        Expression: "Dot.Pixel.r = Dot.X == 0 && Dot.Y == 0.5; Dot.Pixel.g = Dot.Pixel.r; Dot.Pixel.b = Dot.Pixel.r;")";

// OneWhitePixel places the dot at X = 0 and Y = 0.5, which is row 8 of 16. A radius-1 box gives
// each of the 3 x 3 neighbours 1/9, and the column to the left of 0 wraps to 15.
TEST_F(BitmapGLTest, BoxBlurSpreadsOnePixelOverNineAndWraps) {
  const TPixels p = Produce(std::string("Bitmap:\n  Width: 0\n  Height: 0\n  Producers:") + OneWhitePixel +
                            "\n    - BitmapBlur: {Radius: 1}\n");
  int32_t lit = 0;
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      // Exactly the columns 15, 0 and 1 of rows 7 to 9 may be lit, and the count below confirms
      // all nine are.
      const bool near = (x == 15 || x <= 1) && y >= 7 && y <= 9;
      lit += near;
      ExpectPixel(p, x, y, near ? 1.0f / 9 : 0, near ? 1.0f / 9 : 0, near ? 1.0f / 9 : 0, 1);
    }
  EXPECT_EQ(lit, 9);
}

// Each blur reads three pixels of the dot's picture: at the dot, one to the right and one above.
// Direction 2 spreads along rows, 1 along columns, and any other value along rows. Amount scales
// the result: 2 x 1/3 = 2/3, and 4 x 1/3 is held at 1.
TEST_F(BitmapGLTest, BlurKernelsDirectionsAndAmount) {
  struct TCase {
    const char* Blur;
    float Centre, Side, Above;  // at the dot, one to the right, one above
  };
  const TCase cases[] = {
      {"{Radius: 1, Direction: 2}", 1.0f / 3, 1.0f / 3, 0},
      {"{Radius: 1, Direction: 1}", 1.0f / 3, 0, 1.0f / 3},
      {"{Radius: 1, Direction: 9}", 1.0f / 3, 1.0f / 3, 0},  // other values: horizontal
      {"{Radius: 2, Kernel: 1, Direction: 2}", 0.5f, 0.25f, 0},
      {"{Radius: 1, Kernel: 3, Direction: 2}", 0, 0.5f, 0},
      {"{Radius: 2, Kernel: 2, Direction: 2}", 0.6294f, 0.1810f, 0},
      {"{Radius: 1, Amount: 2, Direction: 2}", 2.0f / 3, 2.0f / 3, 0},
      {"{Radius: 1, Amount: 4, Direction: 2}", 1, 1, 0},  // clamped by the upload
      {"{Radius: 0}", 1, 0, 0},
  };
  for (const TCase& c : cases) {
    const TPixels p = Produce(std::string("Bitmap:\n  Width: 0\n  Height: 0\n  Producers:") + OneWhitePixel +
                              "\n    - BitmapBlur: " + c.Blur + "\n");
    // Red, green and blue are equal for the white dot, so each sample reads a different channel;
    // the tolerance allows rounding to bytes.
    EXPECT_NEAR(p.At(0, 8)[0], c.Centre, 1.5f * ByteStep) << c.Blur;
    EXPECT_NEAR(p.At(1, 8)[1], c.Side, 1.5f * ByteStep) << c.Blur;
    EXPECT_NEAR(p.At(0, 9)[2], c.Above, 1.5f * ByteStep) << c.Blur;
  }
}

TEST_F(BitmapGLTest, CombineModes) {
  // A: grey 0.5 everywhere with alpha 0.5; B: the default grey square.
  const std::string inputs = R"(
    - BitmapRect: {}
    - BitmapExpression: {Name: A, IgnoreArgument: true, Expression: "A.Pixel.r = 0.6; A.Pixel.g = 0.2; A.Pixel.b = 0.4; A.Pixel.a = 0.5;"})";
  struct TCase {
    const char* Combine;
    float Inside[4];   // at the square of B (0.5, 0.5, 0.5, 1)
    float Outside[4];  // where B is transparent black
  };
  // Uploaded values round to bytes: 0.5 becomes 128 / 255.
  const float g = 128.0f / 255.0f;
  // A's colour after rounding: 0.6, 0.2 and 0.4 give 153, 51 and 102, and alpha 0.5 gives 128.
  const float a[4] = {153.0f / 255, 51.0f / 255, 102.0f / 255, 128.0f / 255};
  const TCase cases[] = {
      {"{CombineMode: 0}", {1, a[1] + g, a[2] + g, 1}, {a[0], a[1], a[2], a[3]}},
      {"{CombineMode: 1}", {a[0] - g, 0, 0, 0}, {a[0], a[1], a[2], a[3]}},
      {"{CombineMode: 2}", {a[0] * g, a[1] * g, a[2] * g, a[3]}, {0, 0, 0, 0}},
      {"{CombineMode: 1, RgbOnly: true}", {a[0] - g, 0, 0, 1}, {a[0], a[1], a[2], 0}},
      {"{CombineMode: 7}", {g, g, g, 1}, {0, 0, 0, 0}},
  };
  for (const TCase& c : cases) {
    const TPixels p = Produce("Bitmap:\n  Producers:" + inputs + "\n    - BitmapCombine: " + c.Combine + "\n");
    SCOPED_TRACE(c.Combine);
    ExpectPixel(p, 32, 32, c.Inside[0], c.Inside[1], c.Inside[2], c.Inside[3], 1.5f * ByteStep);
    ExpectPixel(p, 2, 2, c.Outside[0], c.Outside[1], c.Outside[2], c.Outside[3], 1.5f * ByteStep);
  }
}

// Subtracting a bitmap from its copy clears all four channels, so nothing is lit. With RgbOnly the
// alpha is B's, leaving the square opaque black and the outside transparent.
TEST_F(BitmapGLTest, CombineOfEqualBitmaps) {
  const std::string twoSquares = R"(
    - BitmapRect: {Color: [0.3, 0.6, 0.9, 1]}
    - BitmapRect: {Color: [0.3, 0.6, 0.9, 1], IgnoreArgument: true})";
  const TPixels black = Produce("Bitmap:\n  Producers:" + twoSquares + "\n    - BitmapCombine: {CombineMode: 1}\n");
  EXPECT_EQ(black.Lit(), 0);
  const TPixels kept =
      Produce("Bitmap:\n  Producers:" + twoSquares + "\n    - BitmapCombine: {CombineMode: 1, RgbOnly: true}\n");
  ExpectPixel(kept, 32, 32, 0, 0, 0, 1);
  ExpectPixel(kept, 2, 2, 0, 0, 0, 0);
}

// Width 4 and Height 4 make 256 x 256 pixels. Staggered placement gives four colours whatever the
// count, PointCount is held at 64 as the last check shows, borders add black, and no points leave
// a single black colour.
TEST_F(BitmapGLTest, CellsPointCounts) {
  struct TCase {
    const char* Cells;
    size_t Colours;
  };
  const TCase cases[] = {
      {"{PointPlacement: 1, PointCount: 10, BorderWidth: 0}", 4},  // staggered: always four
      {"{PointPlacement: 1, PointCount: 1, BorderWidth: 0}", 4},
      {"{PointCount: 100, BorderWidth: 0}", 64},
      {"{PointCount: 5, BorderWidth: 0}", 5},
      {"{PointCount: 5, BorderWidth: 2}", 6},  // and the black borders
      {"{PointCount: 0}", 1},                  // no points: black
      {"{PointCount: -3}", 1},
  };
  for (const TCase& c : cases) {
    const TPixels p =
        Produce(std::string("Bitmap: {Width: 4, Height: 4, Producers: [BitmapCells: ") + c.Cells + "]}");
    EXPECT_EQ(DistinctColours(p).size(), c.Colours) << c.Cells;
  }
  EXPECT_EQ(Produce("Bitmap: {Width: 4, Height: 4, Producers: [BitmapCells: {PointCount: 100}]}").Rgba,
            Produce("Bitmap: {Width: 4, Height: 4, Producers: [BitmapCells: {PointCount: 64}]}").Rgba);
}

// Every placement, metric and colouring gives values in 0 .. 1.
TEST_F(BitmapGLTest, CellsStayInRangeForEverySetting) {
  // 5 placements x 6 metrics x 7 colourings are 210 productions, and the first value outside 0 to
  // 1 stops the test.
  for (int placement = 0; placement <= 4; ++placement)
    for (int metric = 0; metric <= 5; ++metric)
      for (int coloring = 0; coloring <= 6; ++coloring) {
        const std::string cells = "{PointPlacement: " + std::to_string(placement) +
                                  ", DistanceMetric: " + std::to_string(metric) +
                                  ", CellColoring: " + std::to_string(coloring) + "}";
        const TPixels p = Produce("Bitmap: {Producers: [BitmapCells: " + cells + "]}");
        for (float v : p.Rgba) ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << cells;
      }
}

// Staggered points lie in columns 0 and W / 2, so on a torus the pattern is
// its own mirror image: column x equals column W - x exactly, for every
// metric and colouring. Without the wrap-around, column 1 would be near a
// point and column 63 far from it.
TEST_F(BitmapGLTest, CellsWrapAroundTheEdges) {
  for (int metric = 0; metric <= 4; ++metric)
    for (int coloring = 0; coloring <= 5; ++coloring) {
      const std::string cells = "{PointPlacement: 1, DistanceMetric: " + std::to_string(metric) +
                                ", CellColoring: " + std::to_string(coloring) + "}";
      const TPixels p = Produce("Bitmap: {Producers: [BitmapCells: " + cells + "]}");
      // Columns 0 and 32 are the mirror axes and are not compared; each other column must match
      // its mirror exactly in all four channels.
      for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 1; x < 32; ++x)
          for (int32_t c = 0; c < 4; ++c) ASSERT_EQ(p.At(x, y)[c], p.At(64 - x, y)[c]) << cells << " " << x << "," << y;
    }
}

// Settings with no meaning of their own give a defined, documented result.
TEST_F(BitmapGLTest, DegenerateSettingsGiveDefinedResults) {
  // Lit 4096 means every pixel of the default 64 x 64 bitmap; 144 is the default rectangle's 12 x
  // 12 square left untouched.
  struct TCase {
    const char* Producers;
    int32_t Lit;  // pixels not transparent black
  };
  const TCase cases[] = {
      {"[BitmapRect: {Color: [1, 1, 1, 1]}, BitmapBlur: {Radius: -3}]", 4096},          // black, alpha 1
      {"[BitmapRect: {Color: [1, 1, 1, 1]}, BitmapBlur: {Radius: 0, Kernel: 1}]", 4096},
      {"[BitmapRect: {Color: [1, 1, 1, 1]}, BitmapBlur: {Radius: 0, Kernel: 2}]", 4096},
      {"[BitmapRect: {Color: [1, 1, 1, 1]}, BitmapBlur: {Radius: 2000000000}]", 4096},
      {"[BitmapCells: {CellColoring: 1, PointCount: 1}]", 4096},
      {"[BitmapPixels: {Count: 2000000000}]", 4096},
      {"[BitmapRect: {}, BitmapCombine: {}]", 144},  // one bitmap: nothing combined
      {"[BitmapFromFile: {}]", 4096},                // no data: all padding, opaque black
  };
  for (const TCase& c : cases) {
    const TPixels p = Produce(std::string("Bitmap: {Producers: ") + c.Producers + "}");
    for (float v : p.Rgba) {
      ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << c.Producers;
    }
    EXPECT_EQ(p.Lit(), c.Lit) << c.Producers;
  }
}

// Inputs of another size than the content (code may change the content's
// size while it is produced) repeat, or are cut, to fill the content's size.
TEST_F(BitmapGLTest, CombineOfOtherSizesRepeatsItsInputs) {
  // Index 1 gives a 32 x 32 content. The 16 x 16 input has an 8 x 8 grey square in its lower-left
  // corner, and the blank input is 128 x 128.
  TJBitmap* content = Build("Bitmap: {Width: 1, Height: 1, Producers: [BitmapCombine: {}]}");
  TJBitmap* small = Build("Bitmap: {Width: 0, Height: 0, Producers: [BitmapRect: {Rect: [-1, -1, 0, 0]}]}");
  TJBitmap* large = Build("Bitmap: {Width: 3, Height: 3}");
  // The stack is filled by hand so the combine gets inputs whose sizes differ from the content.
  // The small bitmap goes on top and each is updated first so it has been produced.
  TJArrayList<TJComponent> stack;
  small->Update();
  large->Update();
  stack.Add(large);
  stack.Add(small);
  auto* combine = static_cast<TContentProducer*>(content->Producers->Get(0));
  combine->ProduceOutput(content, &stack);
  // The combine destroyed both inputs, so they are dropped from the fixture's list to keep the
  // fixture from destroying them again.
  Built.erase(Built.end() - 2, Built.end());  // the combine freed both
  ASSERT_EQ(stack.Count, 1);
  TJBitmap* output = static_cast<TJBitmap*>(stack.Pop());
  const TPixels p = Read(output);
  ASSERT_EQ(p.Width, 32);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) {
      // The small input repeats every 16 pixels, so pixels whose x and y both fall in the first 8
      // of each 16 are grey. The large blank input is cut to 32 x 32 and adds nothing.
      const float grey = (x & 15) < 8 && (y & 15) < 8 ? 128.0f / 255.0f : 0.0f;
      ASSERT_NEAR(p.At(x, y)[0], grey, ByteStep) << x << "," << y;
    }
  // The output is not in the fixture's list, so the test destroys it itself.
  DestroyComponent(output);
}

}  // namespace
}  // namespace vanu::test
