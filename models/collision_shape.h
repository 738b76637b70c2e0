// Collision shapes and the tests between them. A model's shape is computed
// in world space from Position + CollisionShift, CollisionSize and, for the
// 2D styles that use them, Scale and Rotation, and cached in the model for
// one application Time. Cached floats by style:
//   0 Rect2D         x1, y1, x2, y2          (size x, y: full width, height)
//   1 Sphere3D       centre x, y, z, radius  (size x: radius)
//   2 Box3D          min x, y, z, max x, y, z (size x, y, z: half sizes)
//   3 RotatedRect2D  centre x, y, u.x, u.y, v.x, v.y, half u, half v
//   4 Circle2D       centre x, y, radius
// Floats a style does not write keep their previous values.
#pragma once

#include <cstdint>
#include <iterator>

#include "core/enumeration.h"
#include "models/model.h"

namespace vanu {

// A model's CollisionShape; larger values never collide.
#define VANU_COLLISION_STYLES(X)                                                                      \
  X(csRect2D, 0, "Rect2D", "rectangle in x and y, `CollisionSize` x and y the full width and height") \
  X(csSphere3D, 1, "Sphere3D", "sphere of radius `CollisionSize` x")                                  \
  X(csBox3D, 2, "Box3D", "box, `CollisionSize` x, y and z the half sizes")                            \
  X(csRotatedRect2D, 3, "RotatedRect2D",                                                              \
    "rectangle in x and y turned with the model's z rotation and scaled with its scale")              \
  X(csCircle2D, 4, "Circle2D", "circle in x and y of radius `CollisionSize` x times the model's x scale")
VANU_ENUMERATION(TCollisionStyle, CollisionStyleValues, VANU_COLLISION_STYLES);
inline constexpr int CollisionStyleCount = static_cast<int>(std::size(CollisionStyleValues));

// Asks the processor to start reading the fields that shapes and tests
// read, for a model a loop reaches soon: models lie apart in memory, and a
// crowd of them does not fit the nearer caches. A walk over a list asks
// ShapePrefetchDistance models ahead.
inline constexpr int32_t ShapePrefetchDistance = 4;
inline void PrefetchShapeFields(const TModel* model) {
  __builtin_prefetch(&model->Position);
  __builtin_prefetch(&model->CollisionShape);
  __builtin_prefetch(&model->Shape.Time);
}

// Recomputes the cached shape unless it was computed for the application's
// current Time.
void UpdateCollisionShape(TModel* model);

// The same for application time `time` (the current Time), checked inline:
// a collision check asks once for every model, and mostly finds the shape
// up to date or recomputes it.
void ComputeCollisionShape(TModel* model, float time);
inline void UpdateCollisionShapeAt(TModel* model, float time) {
  if (model->Shape.Time != time) ComputeCollisionShape(model, time);
}

// Marks the cached shape out of date (after the model was moved outside
// the frame's update).
void InvalidateCollisionShape(TModel* model);

// The x, y bounds (x0, y0, x1, y1) that hold the shape TestPair would use
// for the model now, at application time `time`: the cached shape when it
// was computed for that time, otherwise the shape of the model as it
// stands. False when there are no finite bounds: styles above 4, floats
// that are not finite, a rotated rectangle's axes that are no rotation or
// shorter than a unit (floats a change of style left in the cache).
bool ShapeBounds(const TModel* model, float time, float bounds[4]);

// By style: bit s is set when a model of that style has a test with models
// of style s (the pairs of styles that have a shape test).
inline constexpr uint8_t StyleTestMasks[CollisionStyleCount] = {0b00001, 0b00110, 0b00110, 0b11000, 0b11000};

// Whether models of these two styles can ever collide: only some pairs of
// styles have a test. Inline, since the broad phase asks it per candidate.
inline bool StylesHaveTest(uint8_t tested, uint8_t other) {
  return tested < CollisionStyleCount && other < CollisionStyleCount && ((StyleTestMasks[tested] >> other) & 1);
}

// Whether a and b collide: the test the pair of their styles selects (with
// the shapes swapped where the test expects the other order), false for
// pairs without a test and for styles above 4.
bool TestPair(TModel* a, TModel* b);

}  // namespace vanu
