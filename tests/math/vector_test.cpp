/*
 * Checks the vector and colour helpers against exact floats. Normalizing leaves a zero vector as
 * it is, length clamping changes only vectors longer than the limit, and the zero and one tests
 * compare bits. Colour packing clamps, rounds halves to even and lays the bytes out as R, G, B, A
 * in memory.
 */
#include "math/vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace vanu {
namespace {

TEST(VectorTest, Normalize3KeepsZeroAndScalesToUnitLength) {
  struct Case {
    TVector3F in, expected;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{3, 0, 4}, {0.6f, 0, 0.8f}},
      {{0, -2, 0}, {0, -1, 0}},
  };
  // Each case normalizes a copy in place: {3, 0, 4} has length 5, so it becomes {0.6, 0, 0.8}, and
  // the zero vector must stay exactly zero.
  for (const Case& c : cases) {
    TVector3F v = c.in;
    VecNormalize3(v);
    EXPECT_EQ(v.x, c.expected.x);
    EXPECT_EQ(v.y, c.expected.y);
    EXPECT_EQ(v.z, c.expected.z);
  }
}

TEST(VectorTest, Normalize2KeepsZeroAndScalesToUnitLength) {
  TVector2F zero{0, 0};
  VecNormalize2(zero);
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_EQ(zero.y, 0.0f);
  TVector2F v{3, 4};
  VecNormalize2(v);
  EXPECT_EQ(v.x, 0.6f);
  EXPECT_EQ(v.y, 0.8f);
}

TEST(VectorTest, ClampLengthShortensOnlyLongerVectors) {
  struct Case {
    float max;
    TVector3F expected;
  } cases[] = {
      {10, {3, 0, 4}},
      {1, {0.6f, 0, 0.8f}},
      {5, {3, 0, 4}},  // max² equals the squared length: unchanged
  };
  // The input {3, 0, 4} has squared length 25. Max 10 leaves it as it is, max 1 scales it by 1/5,
  // and max 5 squares to 25, which is equal, so nothing changes.
  for (const Case& c : cases) {
    const TVector3F out = VecClampLength3({3, 0, 4}, c.max);
    EXPECT_EQ(out.x, c.expected.x) << "max " << c.max;
    EXPECT_EQ(out.y, c.expected.y) << "max " << c.max;
    EXPECT_EQ(out.z, c.expected.z) << "max " << c.max;
  }
}

TEST(VectorTest, IsZeroIsBitwiseSoNegativeZeroIsNotZero) {
  EXPECT_TRUE(VecIsZero3({0, 0, 0}));
  // -0.0f compares equal to 0 as a float, so these expectations hold only if the check looks at
  // bits.
  EXPECT_FALSE(VecIsZero3({-0.0f, 0, 0}));
  EXPECT_FALSE(VecIsZero3({0, 0, -0.0f}));
  EXPECT_TRUE(ColorIsZero({0, 0, 0, 0}));
  EXPECT_FALSE(ColorIsZero({0, 0, 0, -0.0f}));
}

TEST(VectorTest, IsOneNeedsEveryComponentExactlyOne) {
  EXPECT_TRUE(VecIsOne3({1, 1, 1}));
  // The next float above 1 must already fail.
  EXPECT_FALSE(VecIsOne3({1, 1, std::nextafter(1.0f, 2.0f)}));
}

TEST(VectorTest, LengthsAndDistance) {
  // 4 + 9 + 36 = 49, so the length is 7; the dot product is 4 - 10 + 18 = 12; the 2D distance
  // spans (3, -4), of length 5.
  EXPECT_EQ(VecLength3({2, 3, 6}), 7.0f);
  EXPECT_EQ(VecLengthSq3({2, 3, 6}), 49.0f);
  EXPECT_EQ(VecDot3({1, 2, 3}, {4, -5, 6}), 12.0f);
  EXPECT_EQ(VecLength2({3, 4}), 5.0f);
  EXPECT_EQ(VecDistance2({1, 1}, {4, -3}), 5.0f);
}

TEST(VectorTest, ColorToRGBA32ClampsRoundsToEvenAndPacksInMemoryOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    TColorF color;
    uint8_t bytes[4];
  } cases[] = {
      {{1, 0, 0.5f, 2}, {255, 0, 128, 255}},  // 127.5 goes to the even 128
      {{-1, nan, 1, 0}, {0, 0, 255, 0}},
      {{0.2f, 0.4f, 0.6f, 0.8f}, {51, 102, 153, 204}},
  };
  for (const Case& c : cases) {
    const uint32_t packed = ColorToRGBA32(c.color);
    uint8_t bytes[4];
    // Copying the packed word into bytes checks its layout in memory. In the cases, -1 and NaN
    // give 0, 2 clamps to 255, and 0.2 × 255 gives 51.
    std::memcpy(bytes, &packed, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bytes[i], c.bytes[i]) << "byte " << i;
  }
}

}  // namespace
}  // namespace vanu
