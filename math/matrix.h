// 4x4 float matrices in the row-vector convention: a point is transformed as
// v·M, the translation sits in elements 12..14, and element (row, column) is
// at index row·4 + column. This is the memory layout glLoadMatrixf and
// glGetFloatv use, so matrices pass to and from the rendering context as-is.
#pragma once

#include <type_traits>

#include "math/vector.h"

namespace vanu {

struct TMatrix4x4F {
  float m[16];
};

static_assert(sizeof(TMatrix4x4F) == 64 && std::is_trivial_v<TMatrix4x4F> &&
              std::is_standard_layout_v<TMatrix4x4F>);

// a·m as an affine transform: column 3 is ignored and there is no division by w.
TVector3F VecTransform3(const TVector3F& a, const TMatrix4x4F& m);

// The product a·b, each element summed in double and rounded once.
TMatrix4x4F MatrixMultiply(const TMatrix4x4F& a, const TMatrix4x4F& b);

// Identity with diagonal s.x, s.y, s.z, 1 and translation t.
TMatrix4x4F MatrixScaleTranslate(const TVector3F& s, const TVector3F& t);

// Rotations about one axis; the angle is in radians.
TMatrix4x4F MatrixRotateX(float radians);
TMatrix4x4F MatrixRotateY(float radians);
TMatrix4x4F MatrixRotateZ(float radians);

}  // namespace vanu
