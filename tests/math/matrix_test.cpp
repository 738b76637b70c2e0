#include "math/matrix.h"

#include <gtest/gtest.h>

namespace vanu {
namespace {

constexpr TMatrix4x4F kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Integer matrix with determinant -1, so its inverse is an integer matrix too
// and every step is exact. Leading blocks: 3×3 has 5, 2×2 has 2.
constexpr TMatrix4x4F kUnimodular{{2, 0, 1, 3, 1, 1, 0, 2, 0, 3, 1, 1, 1, 0, 2, 1}};

void ExpectMatrixEq(const TMatrix4x4F& actual, const TMatrix4x4F& expected) {
  for (int k = 0; k < 16; ++k) EXPECT_EQ(actual.m[k], expected.m[k]) << "element " << k;
}

void ExpectNear3(const TVector3F& actual, const TVector3F& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6);
  EXPECT_NEAR(actual.y, expected.y, 1e-6);
  EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

TEST(MatrixTest, Determinant) {
  TMatrix4x4F diagonal = MatrixScaleTranslate({2, 3, 4}, {9, 9, 9});
  TMatrix4x4F rowsSwapped = kIdentity;
  rowsSwapped.m[0] = 0, rowsSwapped.m[1] = 1, rowsSwapped.m[4] = 1, rowsSwapped.m[5] = 0;
  TMatrix4x4F equalRows = kUnimodular;
  for (int j = 0; j < 4; ++j) equalRows.m[8 + j] = equalRows.m[j];
  struct Case {
    const char* name;
    TMatrix4x4F m;
    int n;
    float expected;
  } cases[] = {
      {"identity 4", kIdentity, 4, 1},
      {"diagonal 2", diagonal, 2, 6},
      {"diagonal 3", diagonal, 3, 24},
      {"diagonal with translation 4", diagonal, 4, 24},
      {"rows swapped", rowsSwapped, 4, -1},
      {"equal rows", equalRows, 4, 0},
      {"general 2", kUnimodular, 2, 2},
      {"general 3", kUnimodular, 3, 5},
      {"general 4", kUnimodular, 4, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(MatrixDeterminant(c.m, c.n), c.expected) << c.name;
}

TEST(MatrixTest, InverseOfSingularMatrixIsIdentity) {
  TMatrix4x4F m = kUnimodular;
  for (int j = 0; j < 4; ++j) m.m[12 + j] = 2 * m.m[4 + j];
  MatrixInverse(m);
  ExpectMatrixEq(m, kIdentity);

  TMatrix4x4F tiny = MatrixScaleTranslate({1e-14f, 1e-14f, 1e-14f}, {0, 0, 0});
  MatrixInverse(tiny);  // determinant 1e-42 is below the singular bound
  ExpectMatrixEq(tiny, kIdentity);
}

TEST(MatrixTest, InverseOfTranslationTranslatesBack) {
  TMatrix4x4F m = MatrixScaleTranslate({1, 1, 1}, {3, -4, 0.5f});
  MatrixInverse(m);
  ExpectMatrixEq(m, MatrixScaleTranslate({1, 1, 1}, {-3, 4, -0.5f}));
}

TEST(MatrixTest, InverseTimesMatrixIsIdentity) {
  TMatrix4x4F inverse = kUnimodular;
  MatrixInverse(inverse);
  ExpectMatrixEq(MatrixMultiply(kUnimodular, inverse), kIdentity);
  ExpectMatrixEq(MatrixMultiply(inverse, kUnimodular), kIdentity);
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
  for (const Case& c : cases) ExpectNear3(VecTransform3(c.from, c.m), c.to);
}

TEST(MatrixTest, TransformIsAffineAndIgnoresColumnThree) {
  TMatrix4x4F m = MatrixScaleTranslate({2, 3, 4}, {1, 2, 3});
  m.m[3] = 7, m.m[7] = 7, m.m[11] = 7, m.m[15] = 5;
  const TVector3F out = VecTransform3({1, 1, 1}, m);
  EXPECT_EQ(out.x, 3.0f);
  EXPECT_EQ(out.y, 5.0f);
  EXPECT_EQ(out.z, 7.0f);
}

TEST(MatrixTest, ComposeScalesThenRotatesThenTranslates) {
  ExpectNear3(VecTransform3({0, 1, 0}, MatrixCompose({0.25f, 0, 0}, {1, 1, 1}, {0, 0, 0})),
              {0, 0, 1});
  // (1,0,0) scaled to (2,0,0), turned about Z to (0,2,0), moved by (1,2,3).
  ExpectNear3(VecTransform3({1, 0, 0}, MatrixCompose({0, 0, 0.25f}, {2, 2, 2}, {1, 2, 3})),
              {1, 4, 3});
  // About X first, then Y: (0,1,0) -> (0,0,1) -> (1,0,0).
  ExpectNear3(VecTransform3({0, 1, 0}, MatrixCompose({0.25f, 0.25f, 0}, {1, 1, 1}, {0, 0, 0})),
              {1, 0, 0});
}

TEST(MatrixTest, ComposeWithoutRotationIsExact) {
  ExpectMatrixEq(MatrixCompose({0, 0, 0}, {2, 3, 4}, {5, 6, 7}),
                 MatrixScaleTranslate({2, 3, 4}, {5, 6, 7}));
}

TEST(MatrixTest, ScaleAllScalesEveryElement) {
  TMatrix4x4F m = kUnimodular;
  MatrixScaleAll(m, -2);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(m.m[k], -2 * kUnimodular.m[k]);
}

}  // namespace
}  // namespace vanu
