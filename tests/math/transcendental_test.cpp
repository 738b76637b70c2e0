// The engine's elementary functions give the same bits on every platform:
// a table of inputs and results, as bit patterns, that every build checks.
// Each result was checked against the exact value to within 1.5 units in
// the last place; a build whose arithmetic differs (fused multiply-adds,
// extended precision, another rounding) fails here.
#include "math/transcendental.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vanu {
namespace {

// Reads a table's bit pattern as a double, so each input is exact, with no decimal rounding.
double D(uint64_t bits) { return std::bit_cast<double>(bits); }
// Comparing these bits checks every bit of a result, so -0 and 0 differ where == would call them
// equal.
uint64_t B(double x) { return std::bit_cast<uint64_t>(x); }

constexpr double Inf = std::numeric_limits<double>::infinity();

// Small and medium angles, angles close to multiples of pi/2 (where the
// reduction needs more of pi), and far ones (reduced with the bits of 2/pi).
TEST(TranscendentalTest, SineCosineTangentPinned) {
  struct Case {
    // One row holds an input and its three results; the same row checks the separate functions and
    // SineCosine, so both paths must give identical bits.
    uint64_t x, sine, cosine, tangent;
  } cases[] = {
      {0x3e10000000000000, 0x3e10000000000000, 0x3ff0000000000000, 0x3e10000000000000},
      {0x3fe0000000000000, 0x3fdeaee8744b05f0, 0x3fec1528065b7d50, 0x3fe17b4f5bf3474a},
      {0xbfe8000000000000, 0xbfe5cffc16bf8f0d, 0x3fe769fec655211f, 0xbfedcfa36110eeeb},
      {0x4004000000000000, 0x3fe326af0dcfcab0, 0xbfe9a2f7ef858b7d, 0xbfe7e79b4e00bb14},
      {0x400921fb60000000, 0xbe7777a5cf72cec6, 0xbfefffffffffffde, 0x3e7777a5cf72cedf},
      {0xc01c000000000000, 0xbfe50608c26d0a08, 0x3fe81ff79ed92017, 0xbfebe2e6e13eea79},
      {0x4059000000000000, 0xbfe03425b78c4db8, 0x3feb981dbf665fdf, 0xbfe2ca74d62b5d38},
      {0x4076300000000000, 0xbeff9bd0307d1de3, 0xbfefffffffc18e4c, 0x3eff9bd030bacc16},
      {0x412e848000000000, 0xbfd6664b2568d867, 0x3fedf9df9906d32c, 0xbfd7e9768ab734c0},
      {0x417c9c3800000000, 0x3feeda27c851d431, 0xbfd0fccb9cbaf7ea, 0xc00d0f092c6ba69e},
      {0x7506ac5b262ca1ff, 0x3ff0000000000000, 0xbc214ae72e6ba22f, 0xc3bd9ba9a7975636},
      {0x4480f0cf064dd592, 0xbfeb453ab76bf397, 0x3fe0be2cef01c8f4, 0xbffa0f79c1b6b257},
      {0xfe37e43c8800759c, 0x3fea2c16b010e386, 0xbfe2699022adc4c0, 0xbff6be411f37ac78},
  };
  for (const Case& c : cases) {
    const double x = D(c.x);
    EXPECT_EQ(B(Sine(x)), c.sine) << "sin " << x;
    EXPECT_EQ(B(Cosine(x)), c.cosine) << "cos " << x;
    EXPECT_EQ(B(Tangent(x)), c.tangent) << "tan " << x;
    // Starting at zero keeps the comparison on defined values even if SineCosine left an output
    // unwritten.
    double sine = 0, cosine = 0;
    SineCosine(x, sine, cosine);
    EXPECT_EQ(B(sine), c.sine) << "sincos " << x;
    EXPECT_EQ(B(cosine), c.cosine) << "sincos " << x;
    // Oddness is checked on every row, so the reduction of large arguments is exercised for both
    // signs.
    EXPECT_EQ(B(Sine(-x)), B(-Sine(x))) << "sin is odd " << x;
  }
}

TEST(TranscendentalTest, ExponentialAndLogarithmPinned) {
  struct Case {
    // The exponential and logarithm tables share this row type: input bits, then result bits.
    uint64_t x, y;
  } exponentials[] = {
      {0xc087480000000000, 0x0000000000000001},
      {0xc085e40000000000, 0x00c4ff475c68ca02},
      {0xc034400000000000, 0x3e1b93de1e27ca3b},
      {0xbff0000000000000, 0x3fd78b56362cef38},
      {0x3e10000000000000, 0x3ff0000000400000},
      {0x3fd3333333333333, 0x3ff599058c8c1a96},
      {0x3ff0000000000000, 0x4005bf0a8b14576a},
      {0x4025000000000000, 0x40e1bb7015e84d3b},
      {0x40562ccccccccccd, 0x47ef4705bbffae5c},
      {0x40862d999999999a, 0x7fed75ae7a50ee14},
  }, logarithms[] = {
      {0x0000000000000001, 0xc0874385446d71c3},
      {0x01a56e1fc2f8f359, 0xc085963447f87fb5},
      {0x3fb999999999999a, 0xc0026bb1bbb55515},
      {0x3fe6a09e65dc27df, 0xbfd62e4300c77ae8},
      {0x3feffffde7210be9, 0xbeb0c6f82d74d230},
      {0x3ff000001ad7f29b, 0x3e7ad7f2847b6492},
      {0x4000000000000000, 0x3fe62e42fefa39ef},
      {0x4024000000000000, 0x40026bb1bbb55516},
      {0x7e37e43c8800759c, 0x4085963447f87fb5},
  };
  for (const Case& c : exponentials) EXPECT_EQ(B(Exponential(D(c.x))), c.y) << "exp " << D(c.x);
  // A failing row prints its input as a decimal number beside the bit mismatch.
  for (const Case& c : logarithms) EXPECT_EQ(B(Logarithm(D(c.x))), c.y) << "log " << D(c.x);
}

TEST(TranscendentalTest, ArcTangent2Pinned) {
  struct Case {
    // Arguments go y first, then x, the same order as C's atan2.
    uint64_t y, x, angle;
  } cases[] = {
      {0x3ff0000000000000, 0x4000000000000000, 0x3fddac670561bb4f},
      {0x3fd3333333333333, 0x3f50624dd2f1a9fc, 0x3ff9145416ba1b13},
      {0xc000000000000000, 0xc008000000000000, 0xc0046dc09ec29433},
      {0x4014000000000000, 0xbfd0000000000000, 0x3ff9ee9c8100c212},
      {0xbf50624dd2f1a9fc, 0x4024000000000000, 0xbf1a36e2e9a4f662},
      {0x3ff0000000000000, 0x3ff0000000000000, 0x3fe921fb54442d18},
      {0x4008000000000000, 0x4000000000000000, 0x3fef730bd281f69b},
      {0xc01c000000000000, 0x3fe0000000000000, 0xbff7fde80870c2a0},
      {0x7e37e43c8800759c, 0x4008000000000000, 0x3ff921fb54442d18},
      {0x01b56e1fc2f8f359, 0xfe37e43c8800759c, 0x400921fb54442d18},
  };
  for (const Case& c : cases) EXPECT_EQ(B(ArcTangent2(D(c.y), D(c.x))), c.angle) << D(c.y) << ", " << D(c.x);
}

// Signed zeros, infinities and NaN as C's functions give them.
TEST(TranscendentalTest, SpecialValues) {
  // π rounded to double, written as a hexadecimal literal so the value is exact; the atan2 cases
  // expect it and fractions of it with either sign.
  const double pi = 0x1.921fb54442d18p+1, nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    // Each result is computed while the table is built; what names the case in a failure message.
    // Exponential(710) overflows to infinity and Exponential(-746) falls below the smallest
    // subnormal to 0.
    double actual, expected;
  } cases[] = {
      {"sin -0", Sine(-0.0), -0.0},
      {"cos -0", Cosine(-0.0), 1},
      {"exp -inf", Exponential(-Inf), 0},
      {"exp inf", Exponential(Inf), Inf},
      {"exp 710", Exponential(710), Inf},
      {"exp -746", Exponential(-746), 0},
      {"log 0", Logarithm(0), -Inf},
      {"log inf", Logarithm(Inf), Inf},
      {"log 1", Logarithm(1), 0},
      {"atan2 0, -0", ArcTangent2(0, -0.0), pi},
      {"atan2 -0, -0", ArcTangent2(-0.0, -0.0), -pi},
      {"atan2 -0, 1", ArcTangent2(-0.0, 1), -0.0},
      {"atan2 1, 0", ArcTangent2(1, 0), pi / 2},
      {"atan2 -1, -inf", ArcTangent2(-1, -Inf), -pi},
      {"atan2 inf, -inf", ArcTangent2(Inf, -Inf), 3 * pi / 4},
      {"atan2 -inf, inf", ArcTangent2(-Inf, Inf), -pi / 4},
  };
  // Bitwise, so Sine(-0.0) and ArcTangent2(-0.0, 1) must keep the minus sign, and ArcTangent2 must
  // tell an x of 0 from -0 (π against 0).
  for (const Case& c : cases) EXPECT_EQ(B(c.actual), B(c.expected)) << c.what;
  // An infinite or NaN angle has no sine, cosine or tangent; isnan is used because NaN bits may
  // differ in sign or payload.
  for (double x : {Inf, -Inf, nan}) {
    EXPECT_TRUE(std::isnan(Sine(x)) && std::isnan(Cosine(x)) && std::isnan(Tangent(x))) << x;
  }
  // The logarithm of a negative number, the exponential of NaN and atan2 with a NaN coordinate
  // must all give NaN.
  EXPECT_TRUE(std::isnan(Logarithm(-1)) && std::isnan(Exponential(nan)) && std::isnan(ArcTangent2(nan, 1)));
}

}  // namespace
}  // namespace vanu
