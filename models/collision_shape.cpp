#include "models/collision_shape.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "app/application.h"
#include "math/scalar.h"
#include "math/transcendental.h"
#include "math/vector.h"

namespace vanu {

namespace {

// A shape test on two cached shapes, in the order the test names them.
using TShapeTest = bool (*)(const float* first, const float* second);

TVector2F Centre2(const float* s) { return {s[0], s[1]}; }
TVector3F Centre3(const float* s) { return {s[0], s[1], s[2]}; }

// 1: the overlap must have positive width and height: touching edges miss.
bool RectRect(const float* a, const float* b) {
  return std::max(a[0], b[0]) < std::min(a[2], b[2]) && std::max(a[1], b[1]) < std::min(a[3], b[3]);
}

// 2
bool SphereSphere(const float* a, const float* b) {
  return a[3] + b[3] > VecLength3(VecSub3(Centre3(a), Centre3(b)));
}

// 3: the squared distance from the sphere's centre to the box.
bool BoxSphere(const float* box, const float* sphere) {
  float distanceSq = 0;
  for (int i = 0; i < 3; ++i) {
    const float c = sphere[i];
    if (c < box[i]) distanceSq += (c - box[i]) * (c - box[i]);
    else if (c > box[i + 3]) distanceSq += (c - box[i + 3]) * (c - box[i + 3]);
  }
  return distanceSq <= sphere[3] * sphere[3];
}

// 4: touching boxes collide.
bool BoxBox(const float* a, const float* b) {
  for (int i = 0; i < 3; ++i)
    if (!(b[i + 3] >= a[i] && a[i + 3] >= b[i])) return false;
  return true;
}

// Half the extent of a rotated rectangle along axis l.
float Projection(const float* rect, const TVector2F& l) {
  return std::fabs(VecDot2(l, {rect[2], rect[3]})) * rect[6] +
         std::fabs(VecDot2(l, {rect[4], rect[5]})) * rect[7];
}

bool Separates(const float* a, const float* b, const TVector2F& l) {
  const TVector2F t = VecSub2(Centre2(a), Centre2(b));
  return std::fabs(VecDot2(t, l)) > Projection(a, l) + Projection(b, l);
}

// 5: no separating axis among the four rectangle axes.
bool RotatedRects(const float* a, const float* b) {
  const TVector2F axes[4] = {{a[2], a[3]}, {a[4], a[5]}, {b[2], b[3]}, {b[4], b[5]}};
  for (const TVector2F& l : axes)
    if (Separates(a, b, l)) return false;
  return true;
}

// 6
bool CircleCircle(const float* a, const float* b) {
  return a[2] + b[2] > VecDistance2(Centre2(a), Centre2(b));
}

// 7: the circle's centre in the rectangle's axes, measured from its edges.
bool RotatedRectCircle(const float* rect, const float* circle) {
  const TVector2F d = VecSub2(Centre2(circle), Centre2(rect));
  const float a = std::fabs(VecDot2(d, {rect[2], rect[3]})) - rect[6];
  const float b = std::fabs(VecDot2(d, {rect[4], rect[5]})) - rect[7];
  const float r = circle[2];
  if (a <= 0 && b <= 0) return true;
  if (b <= 0) return a <= r;
  if (a <= 0) return b <= r;
  return a * a + b * b <= r * r;
}

struct TPairRule {
  TShapeTest Test;  // null: these styles never collide
  bool Swap;        // the test takes the other model's shape first
};

// By (tested model's style, other model's style).
constexpr TPairRule PairRules[CollisionStyleCount][CollisionStyleCount] = {
    {{RectRect, false}, {}, {}, {}, {}},
    {{}, {SphereSphere, false}, {BoxSphere, true}, {}, {}},
    {{}, {BoxSphere, false}, {BoxBox, false}, {}, {}},
    {{}, {}, {}, {RotatedRects, false}, {RotatedRectCircle, false}},
    {{}, {}, {}, {RotatedRectCircle, true}, {CircleCircle, false}},
};

// The masks the broad phase uses agree with the table.
constexpr bool MasksMatchRules() {
  for (int a = 0; a < CollisionStyleCount; ++a)
    for (int b = 0; b < CollisionStyleCount; ++b)
      if (((StyleTestMasks[a] >> b) & 1) != (PairRules[a][b].Test != nullptr)) return false;
  return true;
}
static_assert(MasksMatchRules(), "StyleTestMasks must name the pairs of styles PairRules has a test for");

// Writes the floats the model's style uses into s; the others keep theirs.
void ComputeShape(const TModel& model, float* s) {
  const TVector3F c = VecAdd3(model.Position, model.CollisionShift);
  // CollisionSize is read as four plain floats x, y, z, w.
  const float bx = model.CollisionSize.Left, by = model.CollisionSize.Top;
  const float bz = model.CollisionSize.Right;
  switch (model.CollisionShape) {
    case csRect2D:
      s[0] = c.x - bx / 2;
      s[1] = c.y - by / 2;
      s[2] = c.x + bx / 2;
      s[3] = c.y + by / 2;
      break;
    case csSphere3D:
      s[0] = c.x;
      s[1] = c.y;
      s[2] = c.z;
      s[3] = bx;
      break;
    case csBox3D:
      s[0] = c.x - bx;
      s[1] = c.y - by;
      s[2] = c.z - bz;
      s[3] = c.x + bx;
      s[4] = c.y + by;
      s[5] = c.z + bz;
      break;
    case csRotatedRect2D: {
      const float angle = TurnsToRadians(model.Rotation.z);
      const float cosine = float(Cosine(angle)), sine = float(Sine(angle));
      s[0] = c.x;
      s[1] = c.y;
      s[2] = cosine;
      s[3] = sine;
      s[4] = -sine;
      s[5] = cosine;
      s[6] = bx * model.Scale.x * 0.5f;
      s[7] = by * model.Scale.y * 0.5f;
      break;
    }
    case csCircle2D:
      s[0] = c.x;
      s[1] = c.y;
      s[2] = bx * model.Scale.x;
      break;
    default:
      break;  // no shape: styles above 4 never collide
  }
}

// x, y bounds: low x, low y, high x, high y.
struct TBox {
  float X0, Y0, X1, Y1;
};

TBox BoxOf(float x0, float y0, float x1, float y1) {
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// Half sizes are not negative, so the low bound is never above the high.
TBox BoxAround(float x, float y, float halfX, float halfY) { return {x - halfX, y - halfY, x + halfX, y + halfY}; }

// The bounds of the shape s as the model's style reads it. Every test
// above is a comparison of sums, products and square roots of these floats,
// so a pair that collides has overlapping bounds up to rounding, which the
// margin covers (with an absolute part for squares that underflow). A
// rotated rectangle whose axes are not a rotation (floats left by another
// style) has no such bounds. Worked in locals: the broad phase asks twice
// for every model of a check.
bool BoundsOf(uint8_t style, const float* s, float bounds[4]) {
  TBox box;
  switch (style) {
    case csRect2D: box = BoxOf(s[0], s[1], s[2], s[3]); break;
    case csSphere3D: box = BoxAround(s[0], s[1], std::fabs(s[3]), std::fabs(s[3])); break;
    case csBox3D: box = BoxOf(s[0], s[1], s[3], s[4]); break;
    case csRotatedRect2D: {
      // Axes shorter than a unit stretch the circle test's reach beyond
      // these bounds; zero axes (a circle's floats) reach everything.
      if (s[4] != -s[3] || s[5] != s[2] || !(s[2] * s[2] + s[3] * s[3] >= 1 - 1e-5f)) return false;
      const float hu = std::fabs(s[6]), hv = std::fabs(s[7]);
      box = BoxAround(s[0], s[1], std::fabs(s[2]) * hu + std::fabs(s[4]) * hv, std::fabs(s[3]) * hu + std::fabs(s[5]) * hv);
      break;
    }
    case csCircle2D: box = BoxAround(s[0], s[1], std::fabs(s[2]), std::fabs(s[2])); break;
    default: return false;
  }
  const float marginX = 1e-4f * (std::fabs(box.X0) + std::fabs(box.X1)) + 1e-18f;
  const float marginY = 1e-4f * (std::fabs(box.Y0) + std::fabs(box.Y1)) + 1e-18f;
  const float x0 = box.X0 - marginX, y0 = box.Y0 - marginY, x1 = box.X1 + marginX, y1 = box.Y1 + marginY;
  bounds[0] = x0;
  bounds[1] = y0;
  bounds[2] = x1;
  bounds[3] = y1;
  // x - x is 0 for every finite x and NaN otherwise: one test for all four.
  return (x0 - x0) + (y0 - y0) + (x1 - x1) + (y1 - y1) == 0;
}

}  // namespace

void UpdateCollisionShape(TModel* model) { UpdateCollisionShapeAt(model, TheApplication->Time); }

void ComputeCollisionShape(TModel* model, float time) {
  model->Shape.Time = time;
  ComputeShape(*model, model->Shape.Values);
}

void InvalidateCollisionShape(TModel* model) {
  model->Shape.Time = std::numeric_limits<float>::quiet_NaN();
}

bool ShapeBounds(const TModel* model, float time, float bounds[4]) {
  if (model->Shape.Time == time) return BoundsOf(model->CollisionShape, model->Shape.Values, bounds);
  float s[8];
  std::copy(std::begin(model->Shape.Values), std::end(model->Shape.Values), s);
  ComputeShape(*model, s);
  return BoundsOf(model->CollisionShape, s, bounds);
}

bool TestPair(TModel* a, TModel* b) {
  if (!StylesHaveTest(a->CollisionShape, b->CollisionShape)) return false;
  const TPairRule& rule = PairRules[a->CollisionShape][b->CollisionShape];
  if (rule.Swap) std::swap(a, b);
  const float time = TheApplication->Time;
  UpdateCollisionShapeAt(a, time);
  UpdateCollisionShapeAt(b, time);
  return rule.Test(a->Shape.Values, b->Shape.Values);
}

}  // namespace vanu
