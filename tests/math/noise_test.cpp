#include "math/noise.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vanu {
namespace {

TEST(NoiseTest, ZeroOnTheDiagonalLattice) {
  for (int n = -5; n <= 5; ++n) EXPECT_EQ(Noise3(n, n, n), 0.0f) << n;
}

TEST(NoiseTest, NotANumberInGivesNotANumberOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(Noise3(nan, 0.5f, 0.25f)));
  EXPECT_TRUE(std::isnan(Noise2(0.5f, nan)));
}

TEST(NoiseTest, KnownValues) {
  EXPECT_NEAR(Noise3(0.5f, 0.25f, 0.125f), 0.0919, 5e-5);
  EXPECT_NEAR(Noise3(-0.5f, 0.25f, 0.125f), -0.1749, 5e-5);
}

TEST(NoiseTest, Noise2IsNoise3InThePlaneZeroBitForBit) {
  const float points[][2] = {{0.5f, 0.25f}, {-3.7f, 12.1f}, {100.3f, -0.001f}, {-0.5f, -0.5f}};
  for (const auto& p : points) {
    EXPECT_EQ(std::bit_cast<uint32_t>(Noise2(p[0], p[1])),
              std::bit_cast<uint32_t>(Noise3(p[0], p[1], 0)));
  }
}

// Walks lines through negative (and mixed) coordinates in small steps. A cell
// chosen by truncation instead of floor, or a wrong corner order, shows up as
// a jump where x + s, y + s or z + s crosses an integer.
TEST(NoiseTest, ContinuousAndBoundedAlongLines) {
  struct Line {
    float x, y, z, dx, dy, dz;
  } lines[] = {
      {-4.1f, -3.3f, -2.7f, 1.0f, 0.7f, 0.3f},
      {-3.0f, 1.2f, -0.4f, 0.9f, -0.6f, 0.8f},
      {-2.5f, -2.5f, 0.0f, 0.0f, 1.0f, 0.0f},
  };
  constexpr float kStep = 1e-3f;
  for (const Line& line : lines) {
    float previous = Noise3(line.x, line.y, line.z);
    for (int n = 1; n <= 6000; ++n) {
      const float t = n * kStep;
      const float value = Noise3(line.x + t * line.dx, line.y + t * line.dy, line.z + t * line.dz);
      ASSERT_LT(std::fabs(value - previous), 0.01f) << "at t = " << t;
      ASSERT_LT(std::fabs(value), 0.35f) << "at t = " << t;
      previous = value;
    }
  }
}

}  // namespace
}  // namespace vanu
