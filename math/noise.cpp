#include "math/noise.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vanu {

namespace {

// Hash bits for one lattice corner, indexed by one bit of each coordinate.
constexpr uint8_t NoiseBitTable[8] = {0x15, 0x38, 0x32, 0x2C, 0x0D, 0x13, 0x07, 0x2A};

uint32_t BitTableEntry(uint32_t p, uint32_t q, uint32_t r, int n) {
  return NoiseBitTable[(p >> n & 1) << 2 | (q >> n & 1) << 1 | (r >> n & 1)];
}

// Hash of a lattice corner from the low eight bits of its coordinates, taken
// in two's complement so negative cells hash like any other.
uint32_t Shuffle(uint32_t i, uint32_t j, uint32_t k) {
  return BitTableEntry(i, j, k, 0) + BitTableEntry(j, k, i, 1) + BitTableEntry(k, i, j, 2) +
         BitTableEntry(i, j, k, 3) + BitTableEntry(j, k, i, 4) + BitTableEntry(k, i, j, 5) +
         BitTableEntry(i, j, k, 6) + BitTableEntry(j, k, i, 7);
}

// floor(v) as a 32-bit lattice coordinate. Values without one (NaN, beyond
// ±2^31) take the x87's "integer indefinite" 0x80000000 rather than undefined
// behaviour; noise that far out is meaningless anyway.
uint32_t LatticeFloor(double v) {
  const double cell = std::floor(v);
  if (!(cell >= -2147483648.0 && cell < 2147483648.0)) return 0x80000000u;
  return uint32_t(int32_t(cell));
}

// One evaluation: the point's cell (i, j, k), its offsets (u, v, w) inside the
// skewed cell, and the counters A that walk the four corners of its simplex.
struct TNoiseWalk {
  uint32_t i, j, k;
  float u, v, w;
  int a[3];
};

// The contribution of the next simplex corner; advances counter `axis`
// whether or not the corner contributes.
float Corner(TNoiseWalk& walk, int axis) {
  const int* a = walk.a;
  const float s = float((a[0] + a[1] + a[2]) / 6.0);
  const float x = float(double(walk.u) - a[0] + s);
  const float y = float(double(walk.v) - a[1] + s);
  const float z = float(double(walk.w) - a[2] + s);
  float f = float(0.6 - double(x) * x - double(y) * y - double(z) * z);
  const uint32_t h = Shuffle(walk.i + a[0], walk.j + a[1], walk.k + a[2]);
  ++walk.a[axis];
  if (f < 0.0f) return 0.0f;

  const uint32_t b5 = h >> 5 & 1, b4 = h >> 4 & 1, b3 = h >> 3 & 1, b2 = h >> 2 & 1;
  const uint32_t b = h & 3;
  float p = b == 1 ? x : b == 2 ? y : z;
  float q = b == 1 ? y : b == 2 ? z : x;
  float r = b == 1 ? z : b == 2 ? x : y;
  if (b5 == b3) p = -p;
  if (b5 == b4) q = -q;
  if (b5 != (b4 ^ b3)) r = -r;
  f = float(double(f) * f);
  const double m = b == 0 ? double(q) + r : b2 == 0 ? q : r;
  return float(8.0 * f * f * (p + m));
}

}  // namespace

float Noise3(float x, float y, float z) {
  const float s = float((double(x) + y + z) * (1.0 / 3.0));
  TNoiseWalk walk;
  walk.i = LatticeFloor(double(x) + s);
  walk.j = LatticeFloor(double(y) + s);
  walk.k = LatticeFloor(double(z) + s);
  // The cell sum in 64 bits: three 32-bit coordinates may not fit in 32.
  const int64_t cellSum = int64_t(int32_t(walk.i)) + int32_t(walk.j) + int32_t(walk.k);
  const float t = float(double(cellSum) * (1.0 / 6.0));
  walk.u = float(double(x) - int32_t(walk.i) + t);
  walk.v = float(double(y) - int32_t(walk.j) + t);
  walk.w = float(double(z) - int32_t(walk.k) + t);
  walk.a[0] = walk.a[1] = walk.a[2] = 0;

  const float u = walk.u, v = walk.v, w = walk.w;
  // A NaN coordinate fails every comparison below and would pick no simplex
  // at all: the noise of a point that is not a number is not a number.
  if (std::isnan(u) || std::isnan(v) || std::isnan(w)) return std::numeric_limits<float>::quiet_NaN();
  const int hi = u >= w ? (u >= v ? 0 : 1) : (v >= w ? 1 : 2);
  const int lo = u < w ? (u < v ? 0 : 1) : (v < w ? 1 : 2);
  // The order matters: each corner advances the counters the next one reads.
  double sum = Corner(walk, hi);
  sum += Corner(walk, 3 - hi - lo);
  sum += Corner(walk, lo);
  sum += Corner(walk, 0);
  return float(sum);
}

float Noise2(float x, float y) { return Noise3(x, y, 0.0f); }

}  // namespace vanu
