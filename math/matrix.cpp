#include "math/matrix.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "math/scalar.h"

namespace vanu {

namespace {

TMatrix4x4F Identity() {
  return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

// m without row `row` and column `column`, packed to the top left of the same
// 4-wide layout.
TMatrix4x4F Minor(const TMatrix4x4F& m, int row, int column) {
  TMatrix4x4F minor{};
  for (int i = 0, to = 0; i < 4; ++i) {
    if (i == row) continue;
    for (int j = 0, toColumn = 0; j < 4; ++j) {
      if (j == column) continue;
      minor.m[to * 4 + toColumn++] = m.m[i * 4 + j];
    }
    ++to;
  }
  return minor;
}

// The determinant of the leading n×n block, kept in double through the
// recursion so it is rounded only where a caller stores it.
double Determinant(const TMatrix4x4F& m, int n) {
  if (n == 2) return double(m.m[0]) * m.m[5] - double(m.m[1]) * m.m[4];
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const double term = m.m[i * 4] * Determinant(Minor(m, i, 0), n - 1);
    sum += (i % 2 == 0) ? term : -term;
  }
  return sum;
}

TMatrix4x4F RotationAbout(int axis1, int axis2, float radians) {
  const float c = float(std::cos(double(radians)));
  const float s = float(std::sin(double(radians)));
  TMatrix4x4F r = Identity();
  r.m[axis1 * 5] = c;
  r.m[axis1 * 4 + axis2] = s;
  r.m[axis2 * 4 + axis1] = -s;
  r.m[axis2 * 5] = c;
  return r;
}

}  // namespace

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
TMatrix4x4F MatrixRotateY(float radians) { return RotationAbout(2, 0, radians); }
TMatrix4x4F MatrixRotateZ(float radians) { return RotationAbout(0, 1, radians); }

void MatrixScaleAll(TMatrix4x4F& m, float s) {
  for (float& e : m.m) e *= s;
}

float MatrixDeterminant(const TMatrix4x4F& m, int n) {
  assert(n >= 2 && n <= 4 && "MatrixDeterminant handles blocks of 2, 3 or 4 rows");
  return float(Determinant(m, n));
}

void MatrixInverse(TMatrix4x4F& m) {
  // 1e-40 is a subnormal float; these are its exact bits.
  const float singularBelow = std::bit_cast<float>(uint32_t{0x000116C2});
  const float d = float(Determinant(m, 4));
  if (std::fabs(d) < singularBelow) {
    m = Identity();
    return;
  }
  TMatrix4x4F adjugate;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const double cofactor = Determinant(Minor(m, i, j), 3);
      adjugate.m[j * 4 + i] = float((i + j) % 2 == 0 ? cofactor : -cofactor);
    }
  }
  const double scale = 1.0 / d;
  for (int k = 0; k < 16; ++k) m.m[k] = float(adjugate.m[k] * scale);
}

TMatrix4x4F MatrixCompose(const TVector3F& rotation, const TVector3F& scale,
                          const TVector3F& translation) {
  TMatrix4x4F m = MatrixScaleTranslate(scale, {0, 0, 0});
  if (rotation.x != 0.0f) m = MatrixMultiply(m, MatrixRotateX(TurnsToRadians(rotation.x)));
  if (rotation.y != 0.0f) m = MatrixMultiply(m, MatrixRotateY(TurnsToRadians(rotation.y)));
  if (rotation.z != 0.0f) m = MatrixMultiply(m, MatrixRotateZ(TurnsToRadians(rotation.z)));
  return MatrixMultiply(m, MatrixScaleTranslate({1, 1, 1}, translation));
}

}  // namespace vanu
