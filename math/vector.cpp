/*
 * Out-of-line vector and colour functions. Each sum of products goes through Dot3 or Dot2 in
 * double, and the public function rounds it to float once. Normalising and clamping scale every
 * component by one double factor. Zero tests go by bit pattern, and colours are packed one byte
 * per component through ColorByte.
 */
#include "math/vector.h"

#include <bit>
#include <cmath>

#include "math/scalar.h"

namespace vanu {

namespace {

// Sums of products stay in double until the caller stores the result.
double Dot3(const TVector3F& a, const TVector3F& b) {
  return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

double Dot2(const TVector2F& a, const TVector2F& b) {
  return double(a.x) * b.x + double(a.y) * b.y;
}

// -0.0 has its sign bit set, so it fails this test.
bool IsPositiveZero(float f) { return std::bit_cast<uint32_t>(f) == 0; }

uint32_t ColorByte(float component) {
  // The product of a float and 255 is exact in double, so the only rounding
  // is the final one to nearest, ties to even (0.5 gives 128).
  return uint32_t(std::nearbyint(double(Clamp(component, 0.0f, 1.0f)) * 255.0));
}

}  // namespace

float VecDot3(const TVector3F& a, const TVector3F& b) { return float(Dot3(a, b)); }

float VecLengthSq3(const TVector3F& a) { return float(Dot3(a, a)); }

float VecLength3(const TVector3F& a) { return float(std::sqrt(Dot3(a, a))); }

void VecNormalize3(TVector3F& a) {
  const double lengthSq = Dot3(a, a);
  // The square of a nonzero float never underflows in double, so only a vector of zeros skips the
  // scaling and avoids a division by zero.
  if (lengthSq == 0.0) return;
  const double scale = 1.0 / std::sqrt(lengthSq);
  a = {float(a.x * scale), float(a.y * scale), float(a.z * scale)};
}

TVector3F VecClampLength3(const TVector3F& a, float max) {
  const double lengthSq = Dot3(a, a);
  const float maxSq = max * max;
  // A NaN squared length fails the comparison, so a is returned as is. Example: a = (3, 4, 0) and
  // max 2 give 25 > 4, a scale of 0.4 and a result of (1.2, 1.6, 0).
  if (!(lengthSq > maxSq)) return a;
  const double scale = max / std::sqrt(lengthSq);
  return {float(a.x * scale), float(a.y * scale), float(a.z * scale)};
}

bool VecIsZero3(const TVector3F& a) {
  return IsPositiveZero(a.x) && IsPositiveZero(a.y) && IsPositiveZero(a.z);
}

float VecDot2(const TVector2F& a, const TVector2F& b) { return float(Dot2(a, b)); }

float VecLength2(const TVector2F& a) { return float(std::sqrt(Dot2(a, a))); }

void VecNormalize2(TVector2F& a) {
  const double length = std::sqrt(Dot2(a, a));
  if (length == 0.0) return;
  const double scale = 1.0 / length;
  a = {float(a.x * scale), float(a.y * scale)};
}

float VecDistance2(const TVector2F& a, const TVector2F& b) {
  const double dy = double(b.y) - a.y;
  const double dx = double(b.x) - a.x;
  return float(std::sqrt(dy * dy + dx * dx));
}

uint32_t ColorToRGBA32(const TColorF& c) {
  // Example: (1, 0, 0.5, 1) packs as 255 | 0 | 128 << 16 | 255 << 24 = 0xFF8000FF.
  return ColorByte(c.r) | ColorByte(c.g) << 8 | ColorByte(c.b) << 16 | ColorByte(c.a) << 24;
}

}  // namespace vanu
