// Plain float value types for geometry and colour: 2- and 3-component vectors,
// RGBA colours and rectangles, with the free functions that work on them.
// The types are trivial and standard-layout so they can sit directly in
// component records, property storage and vertex arrays; value-initialise
// them with {} when a zero is wanted.
//
// Arithmetic that combines several terms (dot products, lengths) is carried
// out in double and rounded to float once, when the result is stored.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

namespace vanu {

struct TVector2F {
  float x, y;
};

// Positions, velocities, scales and rotations (rotations in turns).
struct TVector3F {
  float x, y, z;
};

// Red, green, blue, alpha, nominally 0..1.
struct TColorF {
  float r, g, b, a;
};

// A rectangle as four floats; as a property value element 0 is Left.
struct TRectF {
  float Left, Top, Right, Bottom;
};

static_assert(sizeof(TVector2F) == 8 && std::is_trivial_v<TVector2F> &&
              std::is_standard_layout_v<TVector2F>);
static_assert(sizeof(TVector3F) == 12 && std::is_trivial_v<TVector3F> &&
              std::is_standard_layout_v<TVector3F>);
static_assert(sizeof(TColorF) == 16 && std::is_trivial_v<TColorF> &&
              std::is_standard_layout_v<TColorF>);
static_assert(sizeof(TRectF) == 16 && std::is_trivial_v<TRectF> &&
              std::is_standard_layout_v<TRectF>);

// --- 3D vectors. Results are returned by value, so an input may also be the
// variable that receives the result.

inline TVector3F VecAdd3(const TVector3F& a, const TVector3F& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline TVector3F VecSub3(const TVector3F& a, const TVector3F& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline TVector3F VecScale3(const TVector3F& a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}

// No test for s == 0: the components become infinities or NaN.
inline TVector3F VecDiv3(const TVector3F& a, float s) {
  return {a.x / s, a.y / s, a.z / s};
}

// Component-wise product, stored back into a.
inline void VecMul3(TVector3F& a, const TVector3F& b) {
  a.x *= b.x;
  a.y *= b.y;
  a.z *= b.z;
}

float VecDot3(const TVector3F& a, const TVector3F& b);
float VecLengthSq3(const TVector3F& a);
float VecLength3(const TVector3F& a);

// Scales a to unit length; a zero vector is left unchanged.
void VecNormalize3(TVector3F& a);

// a shortened to length max when its squared length exceeds max² (max²
// rounded to float); otherwise a itself, bit for bit.
TVector3F VecClampLength3(const TVector3F& a, float max);

// True only when all components are +0.0: -0.0 does not count as zero.
bool VecIsZero3(const TVector3F& a);

// True when every component is exactly 1 (lets callers skip an identity scale).
// Inline: the render pass asks it for every model and transform.
inline bool VecIsOne3(const TVector3F& a) { return a.x == 1.0f && a.y == 1.0f && a.z == 1.0f; }

// --- 2D vectors.

inline TVector2F VecAdd2(const TVector2F& a, const TVector2F& b) {
  return {a.x + b.x, a.y + b.y};
}

inline TVector2F VecSub2(const TVector2F& a, const TVector2F& b) {
  return {a.x - b.x, a.y - b.y};
}

inline TVector2F VecScale2(const TVector2F& a, float s) { return {a.x * s, a.y * s}; }

float VecDot2(const TVector2F& a, const TVector2F& b);
float VecLength2(const TVector2F& a);

// Scales a to unit length; a zero vector is left unchanged.
void VecNormalize2(TVector2F& a);

float VecDistance2(const TVector2F& a, const TVector2F& b);

// --- Colours.

// True only when all four components are +0.0 (all 128 bits zero). Inline:
// every material application asks it.
inline bool ColorIsZero(const TColorF& c) {
  return (std::bit_cast<uint32_t>(c.r) | std::bit_cast<uint32_t>(c.g) | std::bit_cast<uint32_t>(c.b) |
          std::bit_cast<uint32_t>(c.a)) == 0;
}

// Packs c into bytes r, g, b, a in memory order (r in bits 0-7): each
// component is clamped to 0..1 (NaN gives 0), scaled by 255 and rounded to
// nearest, ties to even.
uint32_t ColorToRGBA32(const TColorF& c);

}  // namespace vanu
