/*
 * Builds and applies 4x4 row-vector matrices. VecTransform3 maps a point as v·M, and
 * MatrixMultiply composes so that v·(a·b) applies a first, then b. The three rotation builders
 * share one helper that writes cosine and sine into the plane of two axes of an identity. Every
 * element is summed in double and rounded to float once.
 */
#include "math/matrix.h"

#include <cstdint>

#include "math/scalar.h"
#include "math/transcendental.h"

namespace vanu {

namespace {

TMatrix4x4F Identity() {
  return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

// axis·5 is the diagonal index axis·4 + axis. For (1, 2): m[5] = c, m[6] = s, m[9] = -s and m[10]
// = c, so row 1 becomes (0, c, s, 0).
TMatrix4x4F RotationAbout(int axis1, int axis2, float radians) {
  double sine, cosine;
  SineCosine(radians, sine, cosine);
  const float c = float(cosine), s = float(sine);
  TMatrix4x4F r = Identity();
  r.m[axis1 * 5] = c;
  r.m[axis1 * 4 + axis2] = s;
  r.m[axis2 * 4 + axis1] = -s;
  r.m[axis2 * 5] = c;
  return r;
}

}  // namespace

// Elements 12..14 add the translation as if w were 1.
TVector3F VecTransform3(const TVector3F& a, const TMatrix4x4F& m) {
  const float* e = m.m;
  return {float(double(a.x) * e[0] + double(a.y) * e[4] + double(a.z) * e[8] + e[12]),
          float(double(a.x) * e[1] + double(a.y) * e[5] + double(a.z) * e[9] + e[13]),
          float(double(a.x) * e[2] + double(a.y) * e[6] + double(a.z) * e[10] + e[14])};
}

TMatrix4x4F MatrixMultiply(const TMatrix4x4F& a, const TMatrix4x4F& b) {
  TMatrix4x4F out;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0.0;
      // Row i of a meets column j of b.
      for (int k = 0; k < 4; ++k) sum += double(a.m[i * 4 + k]) * b.m[k * 4 + j];
      out.m[i * 4 + j] = float(sum);
    }
  }
  return out;
}

TMatrix4x4F MatrixScaleTranslate(const TVector3F& s, const TVector3F& t) {
  return {{s.x, 0, 0, 0, 0, s.y, 0, 0, 0, 0, s.z, 0, t.x, t.y, t.z, 1}};
}

// The rotations keep the row-vector convention: row 1 of MatrixRotateX is
// (0, cos, sin, 0), so v·M turns +Y towards +Z for a positive angle.
TMatrix4x4F MatrixRotateX(float radians) { return RotationAbout(1, 2, radians); }
// The axis order (2, 0) makes row 2 (sin, 0, cos, 0), so +Z turns towards +X.
TMatrix4x4F MatrixRotateY(float radians) { return RotationAbout(2, 0, radians); }
TMatrix4x4F MatrixRotateZ(float radians) { return RotationAbout(0, 1, radians); }

}  // namespace vanu
