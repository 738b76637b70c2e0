/*
 * Checks the rotation and scale-translate builders through VecTransform3, which carries a point as
 * a row vector, so the expected images fix both the direction each rotation turns and which matrix
 * entries the transform reads.
 */
#include "math/matrix.h"

#include <gtest/gtest.h>

namespace vanu {
namespace {

void ExpectNear3(const TVector3F& actual, const TVector3F& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6);
  EXPECT_NEAR(actual.y, expected.y, 1e-6);
  EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

TEST(MatrixTest, RotationsTurnAxesInTheRowVectorConvention) {
  const float quarter = 1.57079632679f;
  struct Case {
    TMatrix4x4F m;
    TVector3F from, to;
  } cases[] = {
      {MatrixRotateX(quarter), {0, 1, 0}, {0, 0, 1}},
      {MatrixRotateY(quarter), {0, 0, 1}, {1, 0, 0}},
      {MatrixRotateZ(quarter), {1, 0, 0}, {0, 1, 0}},
  };
  // A quarter turn takes y to z about X, z to x about Y and x to y about Z; the 1e-6 tolerance
  // absorbs float sine and cosine not being exactly 1 and 0.
  for (const Case& c : cases) ExpectNear3(VecTransform3(c.from, c.m), c.to);
}

TEST(MatrixTest, TransformIsAffineAndIgnoresColumnThree) {
  TMatrix4x4F m = MatrixScaleTranslate({2, 3, 4}, {1, 2, 3});
  // Entries 3, 7, 11 and 15 hold column three; the results stay (3, 5, 7) = (1·2+1, 1·3+2, 1·4+3),
  // so neither a w column nor a divide is read.
  m.m[3] = 7, m.m[7] = 7, m.m[11] = 7, m.m[15] = 5;
  const TVector3F out = VecTransform3({1, 1, 1}, m);
  EXPECT_EQ(out.x, 3.0f);
  EXPECT_EQ(out.y, 5.0f);
  EXPECT_EQ(out.z, 7.0f);
}

}  // namespace
}  // namespace vanu
