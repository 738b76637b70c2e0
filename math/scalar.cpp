#include "math/scalar.h"

#include <cmath>
#include <cstdint>

#include "math/transcendental.h"

namespace vanu {

namespace {

// base^n for a whole n >= 0 by repeated squaring, in double so the result
// is rounded once by the caller.
double PowerOfWhole(double base, uint32_t n) {
  double result = 1.0;
  while (n != 0) {
    if (n & 1) result *= base;
    base *= base;
    n >>= 1;
  }
  return result;
}

}  // namespace

float Clamp(float x, float lo, float hi) {
  if (!(x >= lo)) return lo;
  if (x > hi) return hi;
  return x;
}

float SmoothStep(float edge0, float edge1, float x) {
  if (x < edge0) return 0.0f;
  if (x >= edge1) return 1.0f;
  const float t = (x - edge0) / (edge1 - edge0);
  return float(double(t) * t * (3.0 - 2.0 * t));
}

float Power(float base, float exponent) {
  if (exponent == 0.0f) return 1.0f;
  if (base == 0.0f && exponent > 0.0f) return 0.0f;
  // The bound is compared in double: as a float 2147483647 would round up to
  // 2^31, which no longer fits the 32-bit exponent.
  if (std::trunc(exponent) == exponent && std::fabs(double(exponent)) <= 2147483647.0) {
    const int32_t whole = int32_t(exponent);
    if (whole >= 0) return float(PowerOfWhole(base, uint32_t(whole)));
    return float(1.0 / PowerOfWhole(base, uint32_t(-int64_t(whole))));
  }
  return float(Exponential(double(exponent) * Logarithm(double(base))));
}

float TurnsToRadians(float turns) { return float(turns * 6.283185307179586477); }

}  // namespace vanu
