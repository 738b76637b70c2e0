/*
 * Tests the float helpers of math/scalar against tables of exact expected results, compared with
 * EXPECT_EQ so that any rounding difference fails; the cases pin down NaN, infinities and
 * degenerate arguments.
 */
#include "math/scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace vanu {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// NaN must come out as the lower bound 0, and each infinity as the nearer bound.
TEST(ScalarTest, Clamp) {
  struct Case {
    float x, expected;
  } cases[] = {{kNaN, 0}, {-1, 0}, {2, 1}, {0.5f, 0.5f}, {0, 0}, {1, 1}, {-kInf, 0}, {kInf, 1}};
  for (const Case& c : cases) EXPECT_EQ(Clamp(c.x, 0, 1), c.expected) << "x " << c.x;
}

// For 0.25 between edges 0 and 1 the cubic 3t² − 2t³ gives 0.1875 − 0.03125 = 0.15625; edges 2 and
// 4 with x 3 give t = 0.5 and so 0.5.
TEST(ScalarTest, SmoothStep) {
  struct Case {
    float edge0, edge1, x, expected;
  } cases[] = {
      {0, 1, 0.5f, 0.5f},
      {0, 1, 1, 1},
      {1, 1, 1, 1},  // equal edges: no division by zero
      {0, 1, -1, 0},
      {0, 1, 0, 0},
      {0, 1, 0.25f, 0.15625f},
      {2, 4, 3, 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SmoothStep(c.edge0, c.edge1, c.x), c.expected)
        << c.edge0 << ", " << c.edge1 << ", " << c.x;
  }
}

// Anything, NaN included, to the power zero gives 1, zero to a negative power gives infinity, and
// a negative base with a fractional exponent gives NaN.
TEST(ScalarTest, Power) {
  struct Case {
    float base, exponent, expected;
  } cases[] = {
      {0, 0, 1},
      {kNaN, 0, 1},
      {0, 2, 0},
      {0, 0.5f, 0},
      {2, -2, 0.25f},
      {-2, 3, -8},
      {-1, 16777215, -1},  // odd whole exponent through repeated squaring
      {4, 0.5f, 2},
      {0, -1, kInf},
      {2, 2147483648.0f, kInf},  // beyond the whole-exponent range: exp(e·ln b)
      {1, 2147483648.0f, 1},
      {3, 20, 3486784401.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Power(c.base, c.exponent), c.expected) << c.base << " ^ " << c.exponent;
  }
  EXPECT_TRUE(std::isnan(Power(-8, 1.0f / 3)));
  EXPECT_TRUE(std::isnan(Power(2, kNaN)));
}

// Each result is the double product rounded once to float, so one turn equals float(2π) exactly.
TEST(ScalarTest, TurnsToRadians) {
  using std::numbers::pi;
  EXPECT_EQ(TurnsToRadians(0.25f), float(pi / 2));
  EXPECT_EQ(TurnsToRadians(1), float(2 * pi));
  EXPECT_EQ(TurnsToRadians(-0.5f), float(-pi));
}

}  // namespace
}  // namespace vanu
